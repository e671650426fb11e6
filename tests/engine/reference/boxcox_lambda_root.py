# Box-Cox lambda as the root of the derivative of scipy's boxcox_llf (central differences,
# brentq), then the figures on the transformed scale.
import numpy as np, scipy.stats as st
from scipy import optimize
exec(open('nonnormal_data_and_fits.py').read().split("for name,x in")[0])
def dagostino(A2,n):
    a=A2*(1+0.75/n+2.25/n**2)
    if a<0.2: return 1-np.exp(-13.436+101.14*a-223.73*a*a)
    if a<0.34: return 1-np.exp(-8.318+42.796*a-59.938*a*a)
    if a<0.6: return np.exp(0.9177-4.279*a-1.38*a*a)
    if a<10: return np.exp(1.2937-5.709*a+0.0186*a*a)
    return 3.7e-24
lims={"A":(None,0.15),"B":(0.3,12.0),"C":(9.5,10.6)}
def f(v): return "NA" if v is None else "%.17g"%v
for name,x in (("A",A),("B",B),("C",C)):
    lm0=st.boxcox(x)[1]
    res=[]
    for h in (1e-3,2e-3):
        D=lambda l,h: (st.boxcox_llf(l+h,x)-st.boxcox_llf(l-h,x))/(2*h)
        dl=lambda l: (4*D(l,h/2)-D(l,h))/3   # Richardson: error O(h^4)
        res.append(optimize.brentq(dl,lm0-0.05,lm0+0.05,xtol=1e-15,rtol=1e-15))
    lm=res[0]
    print(name,'lambda with h=1e-3 and 2e-3 (Richardson): %.17g %.17g'%tuple(res))
    L,U=lims[name]; n=len(x)
    y=st.boxcox(x,lm); m=y.mean(); so=y.std(ddof=1); sw=np.mean(np.abs(np.diff(y)))/1.128
    tL=None if L is None else st.boxcox(L,lm); tU=st.boxcox(U,lm)
    def idx(s):
        cpu=(tU-m)/(3*s); cpl=None if tL is None else (m-tL)/(3*s)
        cp=None if tL is None else (tU-tL)/(6*s)
        return cp, min(v for v in (cpu,cpl) if v is not None), cpu, cpl
    ad=st.anderson(y).statistic
    print(name,"lambda",f(lm),"scipy",f(lm0),"tLSL",f(tL),"tUSL",f(tU),"mean",f(m),"so",f(so),"sw",f(sw),"Cp,Cpk,Cpu,Cpl",*map(f,idx(sw)),"Pp,Ppk,Ppu,Ppl",*map(f,idx(so)),
          "ppm overall below",f(None if tL is None else st.norm.cdf(tL,m,so)*1e6),"above",f(st.norm.sf(tU,m,so)*1e6),"AD",f(ad),"p",f(dagostino(ad,n)))
