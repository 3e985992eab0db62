# How a library and its tests are declared.

set(LUMAGRID_LIBDIR ${CMAKE_INSTALL_LIBDIR}/lumagrid)

function(lumagrid_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINK")
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/${name}.cpp)
    list(TRANSFORM arg_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
    target_link_libraries(${name} PRIVATE ${arg_LINK})
endfunction()

set(core algorithm any array cmath coroutine deque functional map memory mutex optional stop_token variant vector
    QCoreApplication QDateTime QDir QFile QHash QList QMap QPointer QRect QSet QString QTimer QUrl QUuid)
set(widgets ${core} QAbstractButton QApplication QBoxLayout QDialog QImage QKeyEvent QLabel QLineEdit QPainter
    QPainterPath QPushButton QScrollArea QWidget)
lumagrid_precompiled(PrecompiledCore HEADERS ${core} LINK Qt6::Core)
lumagrid_precompiled(PrecompiledWidgets HEADERS ${widgets} LINK Qt6::Widgets)
set(features ${widgets} Flow/Clock.h Flow/Store.h Contracts/PreparedExport.h Contracts/RuntimeUpdate.h
    Contracts/WorkspaceFeatureState.h Contracts/WorkspaceResponse.h)
lumagrid_precompiled(PrecompiledFeatures HEADERS ${features} Stylekit/Stylekit.h LINK Contracts Stylekit)
if(LUMAGRID_TESTS)
    lumagrid_precompiled(PrecompiledTests HEADERS ${widgets} gtest/gtest.h LINK Qt6::Widgets GTest::gtest)
    lumagrid_precompiled(PrecompiledFeatureTests HEADERS ${features} gtest/gtest.h
        LINK Contracts Qt6::Widgets GTest::gtest)
endif()

# Lets those who link `target` include the headers of `folder` as <target/File.h>.
function(lumagrid_headers target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${target} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# lumagrid_library(Name [PUBLIC libraries] [PRIVATE libraries] [PACKAGES pkg-config names] [TEST libraries] [OPTIMIZE])
#
# Builds Sources/ into a shared library and Tests/ as lumagrid_tests does. OPTIMIZE is for pixel loops, which are
# unbearable under the sanitizers otherwise.
function(lumagrid_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OPTIMIZE" "" "PUBLIC;PRIVATE;PACKAGES;TEST")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS Sources/*.cpp)
    add_library(${name} SHARED ${sources})
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "" INSTALL_RPATH "$ORIGIN")
    lumagrid_headers(${name} Sources)
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(arg_PACKAGES)
        lumagrid_pkg_modules(${name}Packages GROUP build FOR "to build Lumagrid" ${arg_PACKAGES})
        target_link_libraries(${name} PRIVATE PkgConfig::${name}Packages)
    endif()
    if(arg_OPTIMIZE)
        target_compile_options(${name} PRIVATE $<$<CONFIG:Check>:-O2>)
    elseif(Statehold IN_LIST ARGN)
        target_precompile_headers(${name} REUSE_FROM PrecompiledFeatures)
    elseif(Stylekit IN_LIST ARGN OR Qt6::Widgets IN_LIST ARGN)
        target_precompile_headers(${name} REUSE_FROM PrecompiledWidgets)
    else()
        target_precompile_headers(${name} REUSE_FROM PrecompiledCore)
    endif()
    install(TARGETS ${name} LIBRARY DESTINATION ${LUMAGRID_LIBDIR})
    lumagrid_tests(${name} ${name} ${arg_PRIVATE} ${arg_TEST})
endfunction()

# lumagrid_tests(Name libraries...)
#
#   Tests/*.cpp           NameTests, without a display
#   Tests/Desktop/*.cpp   NameDesktopTests, each test on a private desktop
#   Tests/Wayland/*.cpp   NameWaylandTests, each test on a private GNOME Wayland desktop, labelled "wayland"
#   Tests/Foreign/*.cpp   NameForeignTests, each test on a private desktop against other people's programs, alone
#   Tests/Support/        NameTestSupport, fakes and fixtures that other libraries' tests may link too
function(lumagrid_tests name)
    if(NOT LUMAGRID_TESTS)
        return()
    endif()
    set(libraries ${ARGN} Testing)
    set(precompiled PrecompiledTests)
    if(Statehold IN_LIST libraries OR Shell IN_LIST libraries)
        set(precompiled PrecompiledFeatureTests)
    endif()

    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Tests/Support)
        file(GLOB sources CONFIGURE_DEPENDS Tests/Support/*.cpp)
        add_library(${name}TestSupport STATIC ${sources} ${PROJECT_BINARY_DIR}/PrecompiledTests.cpp)
        lumagrid_headers(${name}TestSupport Tests/Support)
        target_link_libraries(${name}TestSupport PUBLIC ${libraries})
        target_precompile_headers(${name}TestSupport REUSE_FROM ${precompiled})
        list(APPEND libraries ${name}TestSupport)
    endif()

    foreach(kind "" Desktop Wayland Foreign)
        file(GLOB sources CONFIGURE_DEPENDS Tests/${kind}/*.cpp)
        set(main Testing${kind}Main)
        if(kind STREQUAL Foreign)
            set(main TestingDesktopMain)
        endif()
        if(sources)
            set(target ${name}${kind}Tests)
            set(properties)
            if(kind)
                string(TOLOWER ${kind} label)
                set(properties PROPERTIES LABELS ${label})
            endif()
            # A whole GNOME desktop each: several at once, beside the other tests, slow the compositor so much that
            # its frames come later than a person's desktop would send them. Browsers and office programs, beside
            # the other tests, answer the accessibility bus later than the time that a click's name is given.
            if(kind STREQUAL Wayland OR kind STREQUAL Foreign)
                list(APPEND properties RUN_SERIAL ON)
            endif()
            add_executable(${target} ${sources})
            target_link_libraries(${target} PRIVATE ${libraries} ${main})
            target_precompile_headers(${target} REUSE_FROM ${precompiled})
            gtest_discover_tests(${target} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                ${properties})
        endif()
    endforeach()
endfunction()
