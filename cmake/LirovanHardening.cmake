# The protections a Debian package build gets from dpkg-buildflags with hardening=+all,
# for GCC and Clang: stack protector and clash protection, checked libc calls, format
# checks, control-flow protection, position-independent executables, and a read-only
# relocation table resolved at start (relro, bind-now). A Windows (PE) build gets what
# its linker has instead: address-space randomisation over the whole 64-bit range and a
# stack and heap that never execute.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Ubuntu's compilers define _FORTIFY_SOURCE themselves; undefining it first avoids a
# redefinition warning. The checked calls need optimisation, and glibc warns without it.
add_compile_options(
    -fstack-protector-strong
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

if(WIN32)
    # MinGW's compiler stops with an internal error on stack-clash protection (in its
    # Windows unwind tables), and Windows probes a large stack frame page by page anyway.
    # The stack protector's checks live in libssp there, which only the driver adds at link.
    add_link_options(-fstack-protector-strong
        -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
else()
    add_compile_options(-fstack-clash-protection)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Relro and bind-now are ELF's.
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
