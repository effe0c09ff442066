# The native build also builds the DOS programs: the same source tree,
# configured again with the DOS toolchain, in <build>/dos. QUORVANE.COM lands
# there, with the DOSBox runs' helpers SCRDUMP.COM and LOWMEM.COM.
include(ExternalProject)

set(QUORVANE_DOS_DIR ${CMAKE_BINARY_DIR}/dos)
set(QUORVANE_COM ${QUORVANE_DOS_DIR}/QUORVANE.COM)

ExternalProject_Add(
  quorvane_dos
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${QUORVANE_DOS_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/dos-toolchain.cmake
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${QUORVANE_COM} ${QUORVANE_DOS_DIR}/QUORVANE.elf ${QUORVANE_DOS_DIR}/SCRDUMP.COM
                   ${QUORVANE_DOS_DIR}/LOWMEM.COM)
