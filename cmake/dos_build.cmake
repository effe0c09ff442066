# QUORVANE.COM in 8086 code, in <build>/dos: the core and the DOS layer's
# C++ along the MSP430 route (msp430_route.cmake, included before),
# assembled by NASM under `cpu 8086` with the layer's machine-level parts,
# and checked for x87 instructions, which NASM's 8086 mode still takes. Beside it the DOSBox
# runs' helpers: SCRDUMP.COM dumps the screen, LOWMEM.COM starts
# QUORVANE.COM with little memory. QUORVANE_COM names the program and
# quorvane_dos is the target.
find_program(DOS_OBJDUMP NAMES objdump REQUIRED)

set(QUORVANE_DOS_DIR ${CMAKE_BINARY_DIR}/dos)
set(QUORVANE_COM ${QUORVANE_DOS_DIR}/QUORVANE.COM)
set(QUORVANE_MAP ${QUORVANE_DOS_DIR}/QUORVANE.map)
set(DOS_LAYER ${PROJECT_SOURCE_DIR}/src/platform/dos)
set(DOS_CODE_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_no_x87.cmake)

set(DOS_LAYER_SOURCES)
foreach(file dos_requests.cpp video_requests.cpp machine_services.cpp float_helpers.cpp
             soft_float.cpp)
  list(APPEND DOS_LAYER_SOURCES ${DOS_LAYER}/${file})
endforeach()

set(DOS_PROGRAM_CODE ${QUORVANE_DOS_DIR}/program_code.asm)
# The symbols that start.asm and handlers.asm use, and the routines that the
# compiled code calls for its conversions to double, which llc calls only
# after the optimiser has run.
msp430_to_8086(
  OUTPUT ${DOS_PROGRAM_CODE}
  DIRECTORY ${QUORVANE_DOS_DIR}
  SOURCES ${CORE_SOURCES} ${DOS_LAYER_SOURCES}
  KEEP _ZN3app14program_driverEv _ZN7runtime13start_programEPFvvES1_ dos_report_fault
       dos_version_number dos_critical_error_record __mspabi_fltlid __mspabi_fltuld)

# The layout constants are the C header's, for NASM as -D definitions.
file(STRINGS ${DOS_LAYER}/memory_layout.h layout_lines REGEX "^#define ")
set(DOS_LAYOUT_DEFINES)
foreach(line ${layout_lines})
  string(REGEX REPLACE "^#define +([A-Z_]+) +(.*)$" "-D\\1=\\2" define "${line}")
  list(APPEND DOS_LAYOUT_DEFINES ${define})
endforeach()

file(GLOB DOS_ASM_SOURCES CONFIGURE_DEPENDS ${DOS_LAYER}/*.asm ${DOS_LAYER}/*.inc)
add_custom_command(
  OUTPUT ${QUORVANE_COM} ${QUORVANE_MAP}
  COMMAND ${NASM} -f bin -w+error -I${DOS_LAYER}/ ${DOS_LAYOUT_DEFINES}
          "-DPROGRAM_CODE=\"${DOS_PROGRAM_CODE}\"" -o ${QUORVANE_COM} ${DOS_LAYER}/program.asm
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${DOS_OBJDUMP} -DPROGRAM=${QUORVANE_COM} -DMAP=${QUORVANE_MAP}
          -P ${DOS_CODE_CHECK}
  DEPENDS ${DOS_PROGRAM_CODE} ${DOS_ASM_SOURCES} ${DOS_LAYER}/memory_layout.h ${DOS_CODE_CHECK}
  WORKING_DIRECTORY ${QUORVANE_DOS_DIR}
  COMMENT "Assembling QUORVANE.COM for the 8086"
  VERBATIM)

set(DOS_HELPERS)
foreach(helper SCRDUMP LOWMEM)
  string(TOLOWER ${helper} source)
  set(source ${PROJECT_SOURCE_DIR}/tests/dosbox/${source}.asm)
  add_custom_command(
    OUTPUT ${QUORVANE_DOS_DIR}/${helper}.COM
    COMMAND ${NASM} -f bin -w+error -o ${QUORVANE_DOS_DIR}/${helper}.COM ${source}
    DEPENDS ${source}
    COMMENT "Assembling ${helper}.COM"
    VERBATIM)
  list(APPEND DOS_HELPERS ${QUORVANE_DOS_DIR}/${helper}.COM)
endforeach()

add_custom_target(quorvane_dos ALL DEPENDS ${QUORVANE_COM} ${DOS_HELPERS})

# cmake --build <build> --target size: the .COM's size and largest functions.
add_custom_target(
  size
  COMMAND ${PROJECT_SOURCE_DIR}/bench/size.sh ${QUORVANE_DOS_DIR}
  DEPENDS quorvane_dos
  USES_TERMINAL VERBATIM)
