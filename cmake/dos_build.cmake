# The DOS build, configured with cmake/dos-toolchain.cmake: QUORVANE.COM from
# the core and src/platform/dos, and the DOSBox runs' helpers: SCRDUMP.COM
# dumps the screen, LOWMEM.COM starts QUORVANE.COM with little memory.
include(${CMAKE_CURRENT_LIST_DIR}/dos_program.cmake)

file(GLOB DOS_CORE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp
     ${PROJECT_SOURCE_DIR}/src/rtc/*.cpp ${PROJECT_SOURCE_DIR}/src/runtime/*.cpp)
set(DOS_PLATFORM_SOURCES)
foreach(file dos_services.cpp global_objects.cpp memory_functions.cpp own_handlers.cpp ports.cpp
             program_memory.cpp soft_float.cpp soft_float_abi.cpp video.cpp handlers.S start.S)
  list(APPEND DOS_PLATFORM_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/dos/${file})
endforeach()

# The compiler's own calls (the soft-float routines, memcpy and the like)
# appear only after link-time optimisation, too late to find definitions
# that are still in its intermediate form; these files are compiled for real.
set(DOS_LIBCALL_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/dos/soft_float_abi.cpp
                        ${PROJECT_SOURCE_DIR}/src/platform/dos/memory_functions.cpp)
set_source_files_properties(${DOS_LIBCALL_SOURCES} PROPERTIES COMPILE_OPTIONS -fno-lto)

add_dos_program(QUORVANE ${DOS_CORE_SOURCES} ${DOS_PLATFORM_SOURCES})
target_include_directories(QUORVANE PRIVATE ${PROJECT_SOURCE_DIR}/src)

add_dos_program(SCRDUMP ${PROJECT_SOURCE_DIR}/tests/dosbox/scrdump.S)
add_dos_program(LOWMEM ${PROJECT_SOURCE_DIR}/tests/dosbox/lowmem.S)

# cmake --build --preset dos --target size: the .COM's size and largest functions.
add_custom_target(
  size
  COMMAND ${PROJECT_SOURCE_DIR}/bench/size.sh ${CMAKE_BINARY_DIR}
  DEPENDS QUORVANE
  USES_TERMINAL VERBATIM)
