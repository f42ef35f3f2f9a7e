# Install step of a MinGW cross build: puts beside the programs the DLLs they import (Qt's
# and the MinGW runtime's), the platform plugin and style the window needs, and Qt's own
# texts. Qt's windeployqt is a Windows program and does not run on the build machine; the
# programs' import tables, read with objdump, say the same.
#
# Configured by packaging/CMakeLists.txt with the @...@ values below.

set(bin_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@")
set(qt_prefix "@lirovan_qt_prefix@")
set(executables @lirovan_deployed_programs@)
set(search_dirs @lirovan_dll_dirs@)
set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)
set(translation_codes nl en de fr es it pt_BR)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "@CMAKE_OBJDUMP@")

set(modules)
foreach(plugin IN LISTS plugins)
    get_filename_component(plugin_dir "${plugin}" DIRECTORY)
    file(INSTALL "${qt_prefix}/plugins/${plugin}" DESTINATION "${bin_dir}/${plugin_dir}")
    list(APPEND modules "${qt_prefix}/plugins/${plugin}")
endforeach()

list(TRANSFORM executables PREPEND "${bin_dir}/")
# Only Qt's and the compiler's DLLs travel; everything else is the system's.
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${executables}
    MODULES ${modules}
    DIRECTORIES ${search_dirs}
    PRE_INCLUDE_REGEXES "^[Qq]t6" "^libstdc\\+\\+" "^libgcc_s" "^libwinpthread" "^libssp"
    PRE_EXCLUDE_REGEXES ".*"
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
    message(FATAL_ERROR "DLLs the programs import but none of ${search_dirs} holds: ${missing}")
endif()
# The compiler's DLLs come with their debugging sections, most of their size.
foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    message(STATUS "Installing: ${bin_dir}/${name}")
    file(COPY_FILE "${dll}" "${bin_dir}/${name}")
    execute_process(COMMAND "@CMAKE_STRIP@" --strip-unneeded "${bin_dir}/${name}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Qt's texts do not depend on the platform; Debian's are of the same version.
foreach(code IN LISTS translation_codes)
    set(qm "@lirovan_qt_translations@/qtbase_${code}.qm")
    if(EXISTS "${qm}")
        file(INSTALL "${qm}" DESTINATION "${bin_dir}/translations")
    endif()
endforeach()
