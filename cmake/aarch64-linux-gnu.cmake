# Cross build for 64-bit ARM Linux with Debian's cross compiler, against the :arm64
# libraries that multiarch installs beside the host's own. Programs built here run on
# the build machine under qemu-user: ctest and gtest_discover_tests go through the
# emulator, since the build machine need not have binfmt_misc set up for ARM.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# qemu takes the ARM loader from /lib/ld-linux-aarch64.so.1, where libc6:arm64 puts it,
# and that loader finds the libraries in the multiarch folders. Not -L
# /usr/aarch64-linux-gnu (the cross compiler's own copy of the C library): with it the
# program hangs as it starts its display thread.
find_program(TIRVANE_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TIRVANE_QEMU_AARCH64})

# pkg-config, where a find module asks it, must describe the ARM libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
