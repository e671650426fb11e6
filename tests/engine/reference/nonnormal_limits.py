# Reference figures of nonnormal_test.cpp and normality_test.cpp (run with /usr/bin/python3 from this folder).
import numpy as np, scipy.stats as st
from scipy import optimize
exec(open('nonnormal_data_and_fits.py').read().split("def dagostino")[0])  # data A, B, C
lims={"A":(None,0.15),"B":(0.3,12.0),"C":(9.5,10.6)}
def pct(lo,mid,hi,L,U):
    pp = (U-L)/(hi-lo) if L is not None and U is not None else None
    ppu = (U-mid)/(hi-mid) if U is not None else None
    ppl = (mid-L)/(mid-lo) if L is not None else None
    ppk = min(v for v in (ppu,ppl) if v is not None)
    return pp,ppk,ppu,ppl
def f(v): return "NA" if v is None else "%.17g"%v
for name,x in (("A",A),("B",B),("C",C)):
    L,U=lims[name]
    xs=x/x.max(); Lg=np.log(x); g=lambda k: np.sum(xs**k*Lg)/np.sum(xs**k)-1/k-Lg.mean()
    k=optimize.brentq(g,0.05,500,xtol=1e-15,rtol=1e-15); lam=x.max()*np.mean(xs**k)**(1/k)
    D=st.weibull_min(k,scale=lam)
    r=pct(D.ppf(0.00135),D.ppf(0.5),D.isf(0.00135),L,U)
    print(name,"weibull Pp,Ppk,Ppu,Ppl",*map(f,r),"ppm below",f(None if L is None else D.cdf(L)*1e6),"above",f(D.sf(U)*1e6))
    s,_,scl=st.lognorm.fit(x,floc=0); D=st.lognorm(s,scale=scl)
    r=pct(D.ppf(0.00135),D.ppf(0.5),D.isf(0.00135),L,U)
    print(name,"lognorm Pp,Ppk,Ppu,Ppl",*map(f,r),"ppm below",f(None if L is None else D.cdf(L)*1e6),"above",f(D.sf(U)*1e6))
    lm=optimize.brent(lambda l:-st.boxcox_llf(l,x),brack=(-2,2),tol=1e-14)
    y=st.boxcox(x,lm); m=y.mean(); so=y.std(ddof=1); sw=np.mean(np.abs(np.diff(y)))/1.128
    tL=None if L is None else st.boxcox(L,lm); tU=st.boxcox(U,lm)
    def idx(s):
        cpu=(tU-m)/(3*s); cpl=None if tL is None else (m-tL)/(3*s)
        cp=None if tL is None else (tU-tL)/(6*s)
        return cp, min(v for v in (cpu,cpl) if v is not None), cpu, cpl
    print(name,"boxcox tLSL",f(tL),"tUSL",f(tU),"sw",f(sw),"Cp,Cpk,Cpu,Cpl",*map(f,idx(sw)),"Pp,Ppk,Ppu,Ppl",*map(f,idx(so)),
          "ppm overall below",f(None if tL is None else st.norm.cdf(tL,m,so)*1e6),"above",f(st.norm.sf(tU,m,so)*1e6))
# empirical
N=1000; v=np.arange(1,N+1)/10.0
q=np.percentile(v,[0.135,50,99.865],method='weibull')
print("empirical N=1000 x/10:", *map(f,q), "pp etc LSL 1 USL 99", *map(f,pct(q[0],q[1],q[2],1.0,99.0)))
N=740; v=np.arange(1,N+1)/10.0
print("empirical N=740:", *map(f,np.percentile(v,[0.135,50,99.865],method='weibull')))
