# QUORVANE.COM in 8086 code, in <build>/dos8086: the core and the DOS
# layer's C++ along the MSP430 route (msp430_route.cmake), assembled by NASM
# under `cpu 8086` with the layer's machine-level parts.
include(${CMAKE_CURRENT_LIST_DIR}/msp430_route.cmake)

set(DOS8086_DIR ${CMAKE_BINARY_DIR}/dos8086)
set(DOS8086_COM ${DOS8086_DIR}/QUORVANE.COM)
set(DOS8086_LAYER ${PROJECT_SOURCE_DIR}/src/platform/dos)

set(DOS8086_LAYER_SOURCES)
foreach(file dos_requests.cpp video_requests.cpp machine_services.cpp float_helpers.cpp
             soft_float.cpp memory_functions.cpp)
  list(APPEND DOS8086_LAYER_SOURCES ${DOS8086_LAYER}/${file})
endforeach()

set(DOS8086_CODE ${DOS8086_DIR}/program_code.asm)
msp430_to_8086(OUTPUT ${DOS8086_CODE} DIRECTORY ${DOS8086_DIR} SOURCES ${CORE_SOURCES}
               ${DOS8086_LAYER_SOURCES})

# The layout constants are the C header's, for NASM as -D definitions.
file(STRINGS ${DOS8086_LAYER}/memory_layout.h layout_lines REGEX "^#define ")
set(DOS8086_LAYOUT_DEFINES)
foreach(line ${layout_lines})
  string(REGEX REPLACE "^#define +([A-Z_]+) +(.*)$" "-D\\1=\\2" define "${line}")
  list(APPEND DOS8086_LAYOUT_DEFINES ${define})
endforeach()

file(GLOB DOS8086_ASM_SOURCES CONFIGURE_DEPENDS ${DOS8086_LAYER}/*.asm)
add_custom_command(
  OUTPUT ${DOS8086_COM} ${DOS8086_DIR}/QUORVANE.map
  COMMAND ${NASM} -f bin -w+error -I${DOS8086_LAYER}/ ${DOS8086_LAYOUT_DEFINES}
          "-DPROGRAM_CODE=\"${DOS8086_CODE}\"" -o ${DOS8086_COM} ${DOS8086_LAYER}/program.asm
  DEPENDS ${DOS8086_CODE} ${DOS8086_ASM_SOURCES} ${DOS8086_LAYER}/memory_layout.h
  WORKING_DIRECTORY ${DOS8086_DIR}
  COMMENT "Assembling QUORVANE.COM for the 8086"
  VERBATIM)
add_custom_target(quorvane_8086 ALL DEPENDS ${DOS8086_COM})
