ptf !
* Written by QUARN for Windows 2.2.4
 error error.log
 yes
 message message.log
 yes
 echo echo.log
 yes
 picture off
 quit
 
 bfname  Demo
 modelorigin  1000   2000   0 
 title RUN1
 aquifer
 base !BASE1_______!
 permeability !KAQUIFER____!
 thickness 2.0000000E+01
 porosity 2.0000000E-01
 uniflow      2.1213203E-02 2.1213203E-02 
 reference    .0000000E+00 .0000000E+00 2.5000000E+01 
 quit 
 layout 
 window 0.00 0.00 304.80 304.80 
 quit 
 inhomogeneity 
 transmissivity  !KZONE_______! -9.99900E+03 -9.99900E+03  !RECHARGE12345! -9.99900E+03 IN_000005_0000
  .000000E+00 .000000E+00 IN_000005_0001
  3.048000E+01 .000000E+00 IN_000005_0002
  3.048000E+01 3.048000E+01 IN_000005_0003
 quit 
 linesink 
 head 
 resistance  !RIVER_______! 
 width .000000E+00  0
 depth .000000E+00 
  .000000E+00 1.524000E+02 1.524000E+02 1.524000E+02 2.50000E+01 LS_000008_0002
 quit 
 linesink 
* stream parameter is End Inflow (L^3/day)
 stream 0.000000E+00
 Inlet 
 overlandflow 0.000000E+00
 resistance 3.000000E+00 
 width 0.00000E+00  0
 depth 0.00000E+00 
  .000000E+00 1.524000E+02 25.000000 LS_000009_0002
 1.524000E+02 1.524000E+02 
 quit 
 layout 
 window 0.00 0.00 304.80 304.80 
 quit 
 time 0
 solve 1 3 0 1
 
 save RUN1
y
 time          0 
 extract
 file RUN1
 y
 well discharge
 well head
 ppwell discharge
 ppwell head
 Theis well
 linesink discharge
 linesink head
 inhomogeneity
 quit
 stop
