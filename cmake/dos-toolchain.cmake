# Builds QUORVANE.COM: the machine's own gcc/g++ emitting 16-bit real-mode
# code for a 386 or later, with no coprocessor, no C library and no libgcc.
# The root CMakeLists.txt sees QUORVANE_DOS and builds only the .COM.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)

# Nothing can be linked before the layer exists, so the compiler checks build
# libraries only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(QUORVANE_DOS ON)

set(DOS_MACHINE_FLAGS "-m16 -march=i386 -mno-80387")
# Link-time optimisation sees the whole program, which is what keeps the .COM
# small; the code is generated at link time, so the link gets the same flags.
# -Oz takes the smaller code even where it is slower; a run stays far within
# its instruction budget. Without a frame pointer every function saves a push,
# a move and a register; data keeps the alignment its type needs, not 32 bytes
# for every array.
set(DOS_CODE_FLAGS
    "${DOS_MACHINE_FLAGS} -Oz -flto -fomit-frame-pointer -malign-data=abi -ffreestanding -fno-pic \
-fno-pie -fno-asynchronous-unwind-tables -fno-stack-protector -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${DOS_CODE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT
    "${DOS_CODE_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "${DOS_MACHINE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${DOS_CODE_FLAGS} -nostdlib -static -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments")

# -Oz above stays in force whatever build type the caller names.
foreach(language C CXX ASM)
  foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
    set(CMAKE_${language}_FLAGS_${config}_INIT "")
  endforeach()
endforeach()
