# The route from C++ to 8086 assembly: clang compiles for the MSP430 (a
# 16-bit target LLVM has), llvm-link and opt make one module optimised for
# size, llc writes its MSP430 assembly and msp430-to-8086 turns that into
# NASM source for the 8086.
find_program(MSP430_CLANG NAMES clang++-14 clang++ REQUIRED)
find_program(LLVM_LINK NAMES llvm-link-14 llvm-link REQUIRED)
find_program(LLVM_OPT NAMES opt-14 opt REQUIRED)
find_program(LLVM_LLC NAMES llc-14 llc REQUIRED)
find_program(NASM NAMES nasm REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Where the translated code keeps r11-r15, as the translator writes it for
# the hand-written assembly's own check (src/platform/dos/registers.inc);
# NASM finds it on MSP430_REGISTERS_DIR. Assembling commands depend on the
# target msp430_registers.
set(MSP430_REGISTERS_DIR ${CMAKE_BINARY_DIR}/msp430)
set(MSP430_REGISTERS_INC ${MSP430_REGISTERS_DIR}/msp430_registers.inc)
add_custom_command(
  OUTPUT ${MSP430_REGISTERS_INC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MSP430_REGISTERS_DIR}
  COMMAND msp430-to-8086 --registers ${MSP430_REGISTERS_INC}
  DEPENDS msp430-to-8086
  COMMENT "Writing where the translated code keeps the MSP430 registers"
  VERBATIM)
add_custom_target(msp430_registers DEPENDS ${MSP430_REGISTERS_INC})

# Static destructors would register at start-up; a DOS program ends through
# DOS, which takes its memory back, so they are not kept.
set(MSP430_CXX_FLAGS
    --target=msp430 -std=c++17 -ffreestanding -fno-exceptions -fno-rtti
    -fno-threadsafe-statics -fno-c++-static-destructors -Wall -Wextra -Werror=return-type
    -I${PROJECT_SOURCE_DIR}/src -isystem ${PROJECT_SOURCE_DIR}/src/platform/dos/include)
if(QUORVANE_WERROR)
  list(APPEND MSP430_CXX_FLAGS -Werror)
endif()

# opt's passes before and after the level's own pipeline, and llc's flags:
# the route's own, which the whole-program tests (tests/programs) run as
# well. llc keeps its own register allocator: PBQP spills less on this code
# but miscompiles it (a byte reloaded as its whole word, a divisor among
# them). Loop strength reduction's extra induction registers cost more moves
# than they save.
#
# opt's output is text. LLVM 14's reader of it keys a blockaddress read
# before its function by the block's number or name, and compares two keys
# without looking at which they are: a block that opt named (jump
# threading's %.thread) and a numbered block of the same function share one
# address, and a computed goto through a table of them goes to the wrong
# label. instnamer names every block, so every key is a name.
set(MSP430_OPT_PASSES internalize,globaldce)
set(MSP430_OPT_LAST_PASSES instnamer)
set(MSP430_LLC_FLAGS -disable-lsr)

# msp430_to_8086(OUTPUT asm DIRECTORY dir [LEVEL Oz|Os|O1|O2] SOURCES ...
#                [FAST_SOURCES ...]):
# OUTPUT is the NASM source of the whole module, built in DIRECTORY at
# LEVEL for both clang and opt (Oz, the product's, when not given); at Oz,
# the FAST_SOURCES among the SOURCES are compiled at Os, which their loops
# repay. Nothing stays visible from outside, so the optimiser drops what
# nothing uses and inlines what has one caller; what the hand-written
# assembly uses, the sources mark [[gnu::used]] (which keeps it through the
# optimiser), and the functions among it have C linkage, by which the
# translator knows its entry points and leaves out what none reaches.
function(msp430_to_8086)
  cmake_parse_arguments(ROUTE "" "OUTPUT;DIRECTORY;LEVEL" "SOURCES;FAST_SOURCES" ${ARGN})
  if(NOT ROUTE_LEVEL)
    set(ROUTE_LEVEL Oz)
  endif()
  set(modules)
  foreach(source ${ROUTE_SOURCES})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" stem ${relative})
    set(raw ${ROUTE_DIRECTORY}/ir/${stem}.raw.ll)
    set(module ${ROUTE_DIRECTORY}/ir/${stem}.ll)
    set(level ${ROUTE_LEVEL})
    if(level STREQUAL "Oz" AND source IN_LIST ROUTE_FAST_SOURCES)
      set(level Os)
    endif()
    add_custom_command(
      OUTPUT ${module}
      COMMAND ${MSP430_CLANG} ${MSP430_CXX_FLAGS} -${level} -emit-llvm -S -MD -MF ${raw}.d
              -MT ${module} -o ${raw} ${source}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${raw} -DOUTPUT=${module} -P
              ${PROJECT_SOURCE_DIR}/cmake/msp430_ir_repair.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/msp430_ir_repair.cmake
      DEPFILE ${raw}.d
      COMMENT "Compiling ${relative} for the MSP430"
      VERBATIM)
    list(APPEND modules ${module})
  endforeach()
  set(assembly ${ROUTE_DIRECTORY}/module.s)
  add_custom_command(
    OUTPUT ${assembly}
    COMMAND ${LLVM_LINK} -S -o ${ROUTE_DIRECTORY}/module.ll ${modules}
    COMMAND ${LLVM_OPT}
            -passes=${MSP430_OPT_PASSES},default<${ROUTE_LEVEL}>,${MSP430_OPT_LAST_PASSES} -S
            -o ${ROUTE_DIRECTORY}/module.opt.ll ${ROUTE_DIRECTORY}/module.ll
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/msp430_llc_repair.py
            ${ROUTE_DIRECTORY}/module.opt.ll ${ROUTE_DIRECTORY}/module.llc.ll
    COMMAND ${LLVM_LLC} ${MSP430_LLC_FLAGS} -o ${assembly}
            ${ROUTE_DIRECTORY}/module.llc.ll
    DEPENDS ${modules} ${PROJECT_SOURCE_DIR}/cmake/msp430_llc_repair.py
    COMMENT "Linking and optimising the MSP430 module in ${ROUTE_DIRECTORY}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${ROUTE_OUTPUT}
    COMMAND msp430-to-8086 ${assembly} ${ROUTE_OUTPUT} --drop-unreached
    DEPENDS msp430-to-8086 ${assembly}
    COMMENT "Translating the MSP430 module into 8086 assembly"
    VERBATIM)
endfunction()
