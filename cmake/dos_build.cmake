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

file(GLOB DOS_LAYER_SOURCES CONFIGURE_DEPENDS ${DOS_LAYER}/*.cpp)

# The layout constants, the records' field offsets and the fault numbers are
# the C headers', for NASM as -D definitions, read again whenever one of them
# changes, so that NASM and the C++ never take two values of one number.
set(DOS_LAYOUT_HEADERS ${DOS_LAYER}/memory_layout.h ${DOS_LAYER}/record_layout.h
                       ${PROJECT_SOURCE_DIR}/src/platform/fault_numbers.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOS_LAYOUT_HEADERS})
set(DOS_LAYOUT_DEFINES)
foreach(header ${DOS_LAYOUT_HEADERS})
  file(STRINGS ${header} layout_lines REGEX "^#define ")
  foreach(line ${layout_lines})
    string(REGEX REPLACE "^#define +([A-Z_]+) +(.*)$" "-D\\1=\\2" define "${line}")
    list(APPEND DOS_LAYOUT_DEFINES ${define})
  endforeach()
endforeach()

file(GLOB DOS_ASM_SOURCES CONFIGURE_DEPENDS ${DOS_LAYER}/*.asm ${DOS_LAYER}/*.inc)

# The console's and the texts' loops run for every character: compiled for
# speed (the size budget's test holds what they cost).
set(DOS_FAST_SOURCES)
foreach(file console.cpp text.cpp text_space.cpp)
  list(APPEND DOS_FAST_SOURCES ${PROJECT_SOURCE_DIR}/src/runtime/${file})
endforeach()

# quorvane_com(DIRECTORY dir LEVEL level): DIRECTORY/QUORVANE.COM and its
# map, the C++ built at the optimisation level LEVEL.
function(quorvane_com)
  cmake_parse_arguments(COM "" "DIRECTORY;LEVEL" "" ${ARGN})
  set(code ${COM_DIRECTORY}/program_code.asm)
  msp430_to_8086(
    OUTPUT ${code}
    DIRECTORY ${COM_DIRECTORY}
    LEVEL ${COM_LEVEL}
    SOURCES ${CORE_SOURCES} ${DOS_LAYER_SOURCES}
    FAST_SOURCES ${DOS_FAST_SOURCES})
  add_custom_command(
    OUTPUT ${COM_DIRECTORY}/QUORVANE.COM ${COM_DIRECTORY}/QUORVANE.map
    COMMAND ${NASM} -f bin -w+error -I${DOS_LAYER}/ -I${MSP430_REGISTERS_DIR}/ ${DOS_LAYOUT_DEFINES}
            "-DPROGRAM_CODE=\"${code}\"" -o ${COM_DIRECTORY}/QUORVANE.COM ${DOS_LAYER}/program.asm
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${DOS_OBJDUMP} -DPROGRAM=${COM_DIRECTORY}/QUORVANE.COM
            -DMAP=${COM_DIRECTORY}/QUORVANE.map -P ${DOS_CODE_CHECK}
    DEPENDS ${code} ${DOS_ASM_SOURCES} ${DOS_LAYOUT_HEADERS} ${DOS_CODE_CHECK}
            ${MSP430_REGISTERS_INC}
    WORKING_DIRECTORY ${COM_DIRECTORY}
    COMMENT "Assembling ${COM_DIRECTORY}/QUORVANE.COM (-${COM_LEVEL}) for the 8086"
    VERBATIM)
endfunction()

quorvane_com(DIRECTORY ${QUORVANE_DOS_DIR} LEVEL Oz)

# The same program at the other levels, in <build>/dos-<level>, for the
# scenario table: a construct that only a faster level's code reaches still
# fails there. An empty list leaves them out.
set(QUORVANE_OTHER_LEVELS Os O1 O2 CACHE STRING
    "Optimisation levels besides Oz whose QUORVANE.COM the scenario table also runs")
set(QUORVANE_LEVEL_COMS)
foreach(level ${QUORVANE_OTHER_LEVELS})
  quorvane_com(DIRECTORY ${CMAKE_BINARY_DIR}/dos-${level} LEVEL ${level})
  list(APPEND QUORVANE_LEVEL_COMS ${CMAKE_BINARY_DIR}/dos-${level}/QUORVANE.COM)
endforeach()
add_custom_target(quorvane_dos_levels DEPENDS ${QUORVANE_LEVEL_COMS})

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
