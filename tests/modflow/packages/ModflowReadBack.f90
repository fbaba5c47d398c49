! Reads a MODFLOW-96 data set the way MODFLOW-96 reads it: the same records
! in the same order with the same FORMAT statements, the arrays through the
! same array-control records (U1DREL, U2DREL, U2DINT), each package from the
! unit the BAS file's IUNIT list gives it and each array from the unit its
! control record names.  Every value read is printed, one record a line,
! behind a tag, for the test to compare with what it wrote.
!
! Usage: readback <base> ; the files are <base>.bas, <base>.bcf, ...
program readback
  implicit none
  character(len=512) :: base
  character(len=80) :: heading
  integer :: nlay, nrow, ncol, nper, itmuni, iunit(24), iapart, istrt
  integer :: k, i, j, n, itmp, mx, icb, lay, row, col
  integer :: iss, ibcfcb, iwdflg, iwetit, ihdwet, nstp
  integer :: nrchop, irchcb, inrech, inirch
  integer :: mxiter, iter1, npcond, nbpol, iprpcg, mutpcg
  integer :: oc(4)
  integer, allocatable :: ibound(:,:), laycon(:)
  real(8) :: hnoflo, perlen, tsmult, hdry, wetfct, q, stage, cond, rbot
  real(8) :: hclose, rclose, relax, damp
  real(8), allocatable :: a(:,:), v(:)

  call get_command_argument(1, base)
  open(1, file=trim(base)//'.bas', status='old', action='read')
  read(1, '(a80)') heading
  write(*, '(a,a)') 'HEADING1 ', trim(heading)
  read(1, '(a80)') heading
  write(*, '(a,a)') 'HEADING2 ', trim(heading)
  read(1, '(8i10)') nlay, nrow, ncol, nper, itmuni
  write(*, '(a,*(1x,i0))') 'DIMS', nlay, nrow, ncol, nper, itmuni
  read(1, '(24i3)') iunit
  write(*, '(a,*(1x,i0))') 'IUNIT', iunit
  read(1, '(2i10)') iapart, istrt
  write(*, '(a,*(1x,i0))') 'IAPART', iapart, istrt
  allocate(ibound(ncol, nrow), a(ncol, nrow), laycon(nlay))
  do k = 1, nlay
    call u2dint(1, nrow, ncol, ibound)
    write(*, '(a,1x,i0,*(1x,i0))') 'IBOUND', k, ((ibound(j, i), j = 1, ncol), i = 1, nrow)
  end do
  read(1, '(f10.0)') hnoflo
  write(*, '(a,*(1x,es24.16))') 'HNOFLO', hnoflo
  do k = 1, nlay
    call u2drel(1, nrow, ncol, a)
    write(*, '(a,1x,i0,*(1x,es24.16))') 'SHEAD', k, ((a(j, i), j = 1, ncol), i = 1, nrow)
  end do
  read(1, '(f10.0,i10,f10.0)') perlen, nstp, tsmult
  write(*, '(a,1x,es24.16,1x,i0,1x,es24.16)') 'PERIOD', perlen, nstp, tsmult
  close(1)

  if (iunit(1) > 0) then
    open(iunit(1), file=trim(base)//'.bcf', status='old', action='read')
    read(iunit(1), '(2i10,f10.0,i10,f10.0,2i10)') iss, ibcfcb, hdry, iwdflg, wetfct, iwetit, ihdwet
    write(*, '(a,2(1x,i0),1x,es24.16,1x,i0,1x,es24.16,2(1x,i0))') 'BCF1', iss, ibcfcb, hdry, iwdflg, wetfct, &
      iwetit, ihdwet
    read(iunit(1), '(40i2)') laycon
    write(*, '(a,*(1x,i0))') 'LAYCON', laycon
    allocate(v(max(nlay, nrow, ncol)))
    call u1drel(iunit(1), nlay, v)
    write(*, '(a,*(1x,es24.16))') 'TRPY', v(1:nlay)
    call u1drel(iunit(1), ncol, v)
    write(*, '(a,*(1x,es24.16))') 'DELR', v(1:ncol)
    call u1drel(iunit(1), nrow, v)
    write(*, '(a,*(1x,es24.16))') 'DELC', v(1:nrow)
    do k = 1, nlay
      call u2drel(iunit(1), nrow, ncol, a)
      write(*, '(a,1x,i0,*(1x,es24.16))') 'HY', k, ((a(j, i), j = 1, ncol), i = 1, nrow)
      call u2drel(iunit(1), nrow, ncol, a)
      write(*, '(a,1x,i0,*(1x,es24.16))') 'BOT', k, ((a(j, i), j = 1, ncol), i = 1, nrow)
      if (k < nlay) then
        call u2drel(iunit(1), nrow, ncol, a)
        write(*, '(a,1x,i0,*(1x,es24.16))') 'VCONT', k, ((a(j, i), j = 1, ncol), i = 1, nrow)
      end if
      call u2drel(iunit(1), nrow, ncol, a)
      write(*, '(a,1x,i0,*(1x,es24.16))') 'TOP', k, ((a(j, i), j = 1, ncol), i = 1, nrow)
    end do
    call expect_end(iunit(1), 'BCF')
  end if

  if (iunit(2) > 0) then
    open(iunit(2), file=trim(base)//'.wel', status='old', action='read')
    read(iunit(2), '(2i10)') mx, icb
    read(iunit(2), '(i10)') itmp
    write(*, '(a,*(1x,i0))') 'WEL', mx, icb, itmp
    do n = 1, itmp
      read(iunit(2), '(3i10,f10.0)') lay, row, col, q
      write(*, '(a,3(1x,i0),1x,es24.16)') 'WELL', lay, row, col, q
    end do
    call expect_end(iunit(2), 'WEL')
  end if

  if (iunit(4) > 0) then
    open(iunit(4), file=trim(base)//'.riv', status='old', action='read')
    read(iunit(4), '(2i10)') mx, icb
    read(iunit(4), '(i10)') itmp
    write(*, '(a,*(1x,i0))') 'RIV', mx, icb, itmp
    do n = 1, itmp
      read(iunit(4), '(3i10,3f10.0)') lay, row, col, stage, cond, rbot
      write(*, '(a,3(1x,i0),3(1x,es24.16))') 'RIVER', lay, row, col, stage, cond, rbot
    end do
    call expect_end(iunit(4), 'RIV')
  end if

  if (iunit(3) > 0) then
    open(iunit(3), file=trim(base)//'.drn', status='old', action='read')
    read(iunit(3), '(2i10)') mx, icb
    read(iunit(3), '(i10)') itmp
    write(*, '(a,*(1x,i0))') 'DRN', mx, icb, itmp
    do n = 1, itmp
      read(iunit(3), '(3i10,2f10.0)') lay, row, col, stage, cond
      write(*, '(a,3(1x,i0),2(1x,es24.16))') 'DRAIN', lay, row, col, stage, cond
    end do
    call expect_end(iunit(3), 'DRN')
  end if

  if (iunit(8) > 0) then
    open(iunit(8), file=trim(base)//'.rch', status='old', action='read')
    read(iunit(8), '(2i10)') nrchop, irchcb
    read(iunit(8), '(2i10)') inrech, inirch
    write(*, '(a,*(1x,i0))') 'RCH', nrchop, irchcb, inrech, inirch
    call u2drel(iunit(8), nrow, ncol, a)
    write(*, '(a,*(1x,es24.16))') 'RECH', ((a(j, i), j = 1, ncol), i = 1, nrow)
    call expect_end(iunit(8), 'RCH')
  end if

  if (iunit(13) > 0) then
    open(iunit(13), file=trim(base)//'.pcg', status='old', action='read')
    read(iunit(13), '(3i10)') mxiter, iter1, npcond
    read(iunit(13), '(3f10.0,3i10,f10.0)') hclose, rclose, relax, nbpol, iprpcg, mutpcg, damp
    write(*, '(a,3(1x,i0),3(1x,es24.16),3(1x,i0),1x,es24.16)') 'PCG', mxiter, iter1, npcond, hclose, rclose, &
      relax, nbpol, iprpcg, mutpcg, damp
    call expect_end(iunit(13), 'PCG')
  end if

  if (iunit(12) > 0) then
    open(iunit(12), file=trim(base)//'.oc', status='old', action='read')
    read(iunit(12), '(4i10)') oc
    write(*, '(a,*(1x,i0))') 'OC1', oc
    read(iunit(12), '(4i10)') oc
    write(*, '(a,*(1x,i0))') 'OC2', oc
    read(iunit(12), '(4i10)') oc
    write(*, '(a,*(1x,i0))') 'OC3', oc
    call expect_end(iunit(12), 'OC')
  end if

contains

  ! The array readers of MODFLOW-96: a control record (LOCAT, CNSTNT or
  ! ICONST, FMTIN, IPRN), then, for LOCAT > 0, the data from unit LOCAT with
  ! the format FMTIN, one READ per row.
  subroutine u2drel(in, ii, jj, arr)
    integer, intent(in) :: in, ii, jj
    real(8), intent(out) :: arr(jj, ii)
    integer :: locat, iprn, r, c
    real(8) :: cnstnt
    character(len=20) :: fmtin
    read(in, '(i10,f10.0,a20,i10)') locat, cnstnt, fmtin, iprn
    if (locat == 0) then
      arr = cnstnt
    else
      do r = 1, ii
        read(locat, fmtin) (arr(c, r), c = 1, jj)
      end do
      if (cnstnt /= 0) arr = arr * cnstnt
    end if
  end subroutine

  subroutine u1drel(in, jj, arr)
    integer, intent(in) :: in, jj
    real(8), intent(out) :: arr(:)
    integer :: locat, iprn, c
    real(8) :: cnstnt
    character(len=20) :: fmtin
    read(in, '(i10,f10.0,a20,i10)') locat, cnstnt, fmtin, iprn
    if (locat == 0) then
      arr(1:jj) = cnstnt
    else
      read(locat, fmtin) (arr(c), c = 1, jj)
      if (cnstnt /= 0) arr(1:jj) = arr(1:jj) * cnstnt
    end if
  end subroutine

  subroutine u2dint(in, ii, jj, arr)
    integer, intent(in) :: in, ii, jj
    integer, intent(out) :: arr(jj, ii)
    integer :: locat, iconst, iprn, r, c
    character(len=20) :: fmtin
    read(in, '(i10,i10,a20,i10)') locat, iconst, fmtin, iprn
    if (locat == 0) then
      arr = iconst
    else
      do r = 1, ii
        read(locat, fmtin) (arr(c, r), c = 1, jj)
      end do
    end if
  end subroutine

  ! Nothing may follow the last record of a package.
  subroutine expect_end(in, name)
    integer, intent(in) :: in
    character(len=*), intent(in) :: name
    character(len=80) :: rest
    integer :: status
    read(in, '(a80)', iostat=status) rest
    if (status == 0) then
      write(*, '(a,a,a,a)') 'EXTRA ', name, ' ', trim(rest)
    else
      write(*, '(a,a)') 'END ', name
    end if
    close(in)
  end subroutine

end program readback
