# Reference figures of nonnormal_test.cpp and normality_test.cpp (run with /usr/bin/python3 from this folder).
import numpy as np, scipy.stats as st
from scipy import optimize
np.set_printoptions(precision=17)
rng=np.random.default_rng(20261213)
A=np.round(st.weibull_min.rvs(1.7, scale=0.05, size=40, random_state=rng),4)   # flatness-like
B=np.round(st.lognorm.rvs(0.6, scale=2.0, size=35, random_state=rng),3)        # leak-rate-like
C=np.round(st.norm.rvs(10, 0.2, size=25, random_state=rng),3)                   # near normal
for name,x in (("A",A),("B",B),("C",C)):
    print(name, ", ".join(repr(float(v)) for v in x))
def dagostino(A2,n):
    a=A2*(1+0.75/n+2.25/n**2)
    if a<0.2: return 1-np.exp(-13.436+101.14*a-223.73*a*a)
    if a<0.34: return 1-np.exp(-8.318+42.796*a-59.938*a*a)
    if a<0.6: return np.exp(0.9177-4.279*a-1.38*a*a)
    if a<10: return np.exp(1.2937-5.709*a+0.0186*a*a)
    return 3.7e-24
def ad_generic(x, logcdf, logsf):
    y=np.sort(x); n=len(y); i=np.arange(1,n+1)
    return -n-np.sum((2*i-1)/n*(logcdf(y)+logsf(y)[::-1]))
for name,x in (("A",A),("B",B),("C",C)):
    n=len(x)
    a=st.anderson(x).statistic
    print(name,"normal AD %.17g p %.17g mean %.17g sd %.17g"%(a,dagostino(a,n),x.mean(),x.std(ddof=1)))
    c,loc,sc=st.weibull_min.fit(x,floc=0,optimizer=lambda f,x0,args=(),disp=0: optimize.fmin(f,x0,args,xtol=1e-13,ftol=1e-15,maxiter=20000,maxfun=40000,disp=0))
    # independent check: solve the ML equation by brentq
    L=np.log(x)
    xs=x/x.max(); g=lambda k: np.sum(xs**k*L)/np.sum(xs**k)-1/k-L.mean()
    k=optimize.brentq(g,0.05,500,xtol=1e-15,rtol=1e-15); lam=x.max()*np.mean(xs**k)**(1/k)
    print(name,"weibull scipy %.17g %.17g brentq %.17g %.17g"%(c,sc,k,lam))
    D=st.weibull_min(k,scale=lam)
    q=D.ppf([0.00135,0.5]); qh=D.isf(0.00135)
    adw=ad_generic(x,D.logcdf,D.logsf)
    print(name,"weibull q %.17g %.17g %.17g AD %.17g"%(q[0],q[1],qh,adw))
    s,loc,scl=st.lognorm.fit(x,floc=0)
    Dl=st.lognorm(s,scale=scl)
    ql=Dl.ppf([0.00135,0.5]); qlh=Dl.isf(0.00135)
    al=st.anderson(np.log(x)).statistic
    print(name,"lognorm %.17g %.17g q %.17g %.17g %.17g AD %.17g p %.17g"%(s,scl,ql[0],ql[1],qlh,al,dagostino(al,n)))
    y,lm=st.boxcox(x)
    llf=lambda l: -st.boxcox_llf(l,x)
    lm2=optimize.brent(llf,brack=(-2,2),tol=1e-14)
    ab=st.anderson(st.boxcox(x,lm2)).statistic
    print(name,"boxcox scipy %.17g polished %.17g AD %.17g p %.17g"%(lm,lm2,ab,dagostino(ab,n)))
    yb=st.boxcox(x,lm2)
    print(name,"boxcox mean %.17g sd %.17g"%(yb.mean(),yb.std(ddof=1)))
