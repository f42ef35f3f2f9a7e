# The protections a Debian package build gets from dpkg-buildflags with hardening=+all,
# for GCC and Clang: stack protector and clash protection, checked libc calls, format
# checks, control-flow protection, position-independent executables, and a read-only
# relocation table resolved at start (relro, bind-now).
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Ubuntu's compilers define _FORTIFY_SOURCE themselves; undefining it first avoids a
# redefinition warning. The checked calls need optimisation, and glibc warns without it.
add_compile_options(
    -fstack-protector-strong
    -fstack-clash-protection
    -Wformat
    -Werror=format-security
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

# Control-flow protection has an x86 and an Arm form; other processors have neither.
check_cxx_compiler_flag(-fcf-protection lirovan_has_cf_protection)
if(lirovan_has_cf_protection)
    add_compile_options(-fcf-protection)
else()
    check_cxx_compiler_flag(-mbranch-protection=standard lirovan_has_branch_protection)
    if(lirovan_has_branch_protection)
        add_compile_options(-mbranch-protection=standard)
    endif()
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_link_options(-Wl,-z,relro -Wl,-z,now)
