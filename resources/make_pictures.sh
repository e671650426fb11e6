#!/bin/sh
# Draws the tool-bar images, the about pictures and the advertising picture.
# Needs ImageMagick. Run from this folder: sh make_pictures.sh
set -e
F=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
R=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
S=96   # drawn at 4x, then reduced to 24 x 24
out() { convert -size ${S}x${S} xc:none "$@" -filter Lanczos -resize 24x24 PNG32:"icons/$N.png"; }

# 0 analysis options: three sliders
N=0; out -stroke '#4a5563' -strokewidth 7 -draw "line 14,24 82,24" -draw "line 14,48 82,48" -draw "line 14,72 82,72" \
  -stroke '#1f4f8f' -strokewidth 4 -fill '#5b9bd5' -draw "circle 34,24 34,36" -draw "circle 64,48 64,60" -draw "circle 44,72 44,84"
# 1 calculate CPK: histogram bars under a bell curve
N=1; out -fill '#5b9bd5' -stroke '#1f4f8f' -strokewidth 3 \
  -draw "rectangle 14,62 28,86" -draw "rectangle 30,40 44,86" -draw "rectangle 46,28 60,86" -draw "rectangle 62,46 76,86" -draw "rectangle 78,68 88,86" \
  -fill none -stroke '#d9480f' -strokewidth 6 -draw "polyline 4.0,82.4 6.2,81.7 8.4,80.7 10.6,79.4 12.8,77.8 15.0,75.7 17.2,73.0 19.4,69.8 21.6,66.1 23.8,61.7 26.0,56.8 28.2,51.4 30.4,45.8 32.6,40.0 34.8,34.2 37.0,28.7 39.2,23.8 41.4,19.7 43.6,16.6 45.8,14.7 48.0,14.0 50.2,14.7 52.4,16.6 54.6,19.7 56.8,23.8 59.0,28.7 61.2,34.2 63.4,40.0 65.6,45.8 67.8,51.4 70.0,56.8 72.2,61.7 74.4,66.1 76.6,69.8 78.8,73.0 81.0,75.7 83.2,77.8 85.4,79.4 87.6,80.7 89.8,81.7 92.0,82.4"
# 2 open: folder
N=2; out -fill '#e6a817' -stroke '#8a5a00' -strokewidth 4 -draw "path 'M 8,22 L 36,22 L 44,30 L 86,30 L 86,82 L 8,82 Z'" \
  -fill '#f7cf55' -draw "path 'M 8,82 L 22,44 L 92,44 L 78,82 Z'"
# 3 save: disk
N=3; out -fill '#2f6db5' -stroke '#163a66' -strokewidth 4 -draw "roundrectangle 10,10 86,86 8,8" \
  -fill '#ffffff' -stroke none -draw "rectangle 26,12 68,38" -fill '#163a66' -draw "rectangle 54,16 62,34" \
  -fill '#dfe8f3' -draw "rectangle 22,54 74,84"
# 4 clear data: sheet with a red cross
N=4; out -fill '#ffffff' -stroke '#4a5563' -strokewidth 4 -draw "rectangle 14,8 72,88" \
  -stroke '#9aa5b1' -strokewidth 3 -draw "line 22,26 64,26" -draw "line 22,40 64,40" -draw "line 22,54 64,54" \
  -stroke '#d62828' -strokewidth 10 -draw "line 46,50 86,90" -draw "line 86,50 46,90"
# 5 new: sheet with a folded corner and a green plus
N=5; out -fill '#ffffff' -stroke '#4a5563' -strokewidth 4 -draw "path 'M 16,8 L 58,8 L 78,28 L 78,88 L 16,88 Z'" \
  -fill '#dfe8f3' -draw "path 'M 58,8 L 58,28 L 78,28 Z'" \
  -stroke '#2b8a3e' -strokewidth 11 -draw "line 66,52 66,92" -draw "line 46,72 86,72"
# 6 about: blue disc with an i
N=6; out -fill '#2f6db5' -stroke '#163a66' -strokewidth 4 -draw "circle 48,48 48,8" \
  -fill '#ffffff' -stroke none -draw "circle 48,28 48,35" -draw "roundrectangle 41,42 55,76 3,3"
# 7 feedback: speech bubble
N=7; out -fill '#3a9a48' -stroke '#1f5e28' -strokewidth 4 -draw "roundrectangle 8,12 88,66 14,14" \
  -draw "path 'M 26,64 L 22,88 L 46,64 Z'" -stroke none -fill '#ffffff' \
  -draw "circle 28,39 28,45" -draw "circle 48,39 48,45" -draw "circle 68,39 68,45"
# 8 import: green arrow down into a tray
N=8; out -fill none -stroke '#4a5563' -strokewidth 7 -draw "line 10,58 10,86" -draw "line 10,86 86,86" -draw "line 86,86 86,58" \
  -fill '#2b8a3e' -stroke '#1f5e28' -strokewidth 3 -draw "path 'M 40,6 L 56,6 L 56,40 L 72,40 L 48,70 L 24,40 L 40,40 Z'"
# 9 export: blue arrow up out of a tray
N=9; out -fill none -stroke '#4a5563' -strokewidth 7 -draw "line 10,58 10,86" -draw "line 10,86 86,86" -draw "line 86,86 86,58" \
  -fill '#2f6db5' -stroke '#163a66' -strokewidth 3 -draw "path 'M 40,70 L 56,70 L 56,36 L 72,36 L 48,6 L 24,36 L 40,36 Z'"

# 10 capability sixpack: six small panels, a control chart with a red point, bars, a line
N=10; out -fill '#ffffff' -stroke '#4a5563' -strokewidth 4 \
  -draw "rectangle 4,6 46,34" -draw "rectangle 50,6 92,34" -draw "rectangle 4,36 46,64" -draw "rectangle 50,36 92,64" \
  -draw "rectangle 4,66 46,92" -draw "rectangle 50,66 92,92" \
  -fill none -stroke '#2f6db5' -strokewidth 4 -draw "polyline 9,24 17,16 25,22 33,12 41,20" \
  -stroke '#d62828' -fill '#d62828' -draw "circle 33,12 33,16" \
  -stroke '#2b8a3e' -strokewidth 4 -fill none -draw "polyline 55,28 63,20 71,26 79,18 87,24" \
  -stroke none -fill '#5b9bd5' -draw "rectangle 10,54 17,60" -draw "rectangle 19,44 26,60" -draw "rectangle 28,48 35,60" \
  -stroke '#d9480f' -strokewidth 4 -draw "line 56,58 86,42" \
  -stroke none -fill '#9aa5b1' -draw "rectangle 10,72 40,77" -draw "rectangle 14,81 36,86" \
  -fill '#2f6db5' -draw "rectangle 56,72 86,77" -fill '#5b9bd5' -draw "rectangle 60,81 82,86"

# About pictures, 570 x 328: a dark blue field, the name, a histogram under a bell curve.
about() {
  convert -size 570x328 gradient:"$1"-"$2" \
    -fill '#ffffff22' -stroke none \
    -draw "rectangle 300,180 326,250" -draw "rectangle 330,120 356,250" -draw "rectangle 360,80 386,250" \
    -draw "rectangle 390,96 416,250" -draw "rectangle 420,150 446,250" -draw "rectangle 450,200 476,250" \
    -fill none -stroke '#f2a33a' -strokewidth 4 -draw "polyline 262.0,246.9 268.3,245.3 274.6,243.1 280.9,240.2 287.2,236.2 293.5,231.1 299.8,224.5 306.1,216.4 312.4,206.6 318.7,195.0 325.0,181.8 331.3,167.2 337.6,151.4 343.9,135.0 350.2,118.6 356.5,103.0 362.8,88.7 369.1,76.7 375.4,67.6 381.7,61.9 388.0,60.0 394.3,61.9 400.6,67.6 406.9,76.7 413.2,88.7 419.5,103.0 425.8,118.6 432.1,135.0 438.4,151.4 444.7,167.2 451.0,181.8 457.3,195.0 463.6,206.6 469.9,216.4 476.2,224.5 482.5,231.1 488.8,236.2 495.1,240.2 501.4,243.1 507.7,245.3 514.0,246.9" \
    -stroke '#d7e4f3' -strokewidth 2 -draw "line 36,262 534,262" \
    -stroke none -fill '#ffffff' -font $F -pointsize 46 -annotate +40+110 'Capaview' \
    -fill '#d7e4f3' -font $R -pointsize 18 -annotate +42+146 'Process Capability Analysis' \
    -pointsize 14 -annotate +42+176 'Cp  Cpk  Pp  Ppk  PPM' \
    PNG24:"about/$3.png"
}
about '#1d4e89' '#0b2140' imgENU
about '#2c5f2d' '#0f2a10' imgAbout

# Advertising picture, 77 x 20
convert -size 77x20 gradient:'#f2a33a'-'#d9480f' -fill '#ffffff' -font $F -pointsize 12 -gravity center \
  -annotate +0+0 'Capaview' PNG24:about/imgAD.png
