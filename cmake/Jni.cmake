# The phone's host bridge over JNI (src/game/platform/jni) and its test against a real JVM.
# Built where a JDK is installed (Debian: openjdk-17-jdk-headless); skipped, with one status
# line, where it is not. The desktop game never links it: it talks to its simulated host.
find_package(Java QUIET COMPONENTS Development)
# Debian's JDK packages put javac on the PATH but no default-java link: find the JDK through it.
if(Java_JAVAC_EXECUTABLE AND NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  get_filename_component(javac_real ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(jdk_bin ${javac_real} DIRECTORY)
  get_filename_component(JAVA_HOME ${jdk_bin} DIRECTORY)
endif()
find_package(JNI QUIET COMPONENTS JVM)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "No JDK found: the JNI host bridge and test_jni are skipped")
  if(GONGDE_TESTS_NOT_BUILT)
    file(APPEND ${GONGDE_TESTS_NOT_BUILT} "test_jni: no JDK found (openjdk-17-jdk-headless)\n")
  endif()
  return()
endif()

add_library(game_platform_jni STATIC ${CMAKE_SOURCE_DIR}/src/game/platform/jni/JniHostTransport.cpp)
target_compile_definitions(game_platform_jni PUBLIC GONGDE_WITH_JNI)
target_include_directories(game_platform_jni PUBLIC ${CMAKE_SOURCE_DIR}/src ${JNI_INCLUDE_DIRS})
target_link_libraries(game_platform_jni PUBLIC eng_platform)

# The game's Java class and the test's stand-in for the host app, compiled at build time.
set(jni_java_sources
    ${CMAKE_SOURCE_DIR}/src/game/platform/jni/java/com/pelmora/main/GameMessages.java
    ${CMAKE_SOURCE_DIR}/tests/game/platform_jni/java/com/pelmora/main/MainActivity.java
    ${CMAKE_SOURCE_DIR}/tests/game/platform_jni/java/com/pelmora/main/HostWithoutReceiver.java)
set(jni_classes ${CMAKE_BINARY_DIR}/jni-classes)
set(jni_stamp ${jni_classes}/.compiled)
add_custom_command(OUTPUT ${jni_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${jni_classes}
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${jni_classes} ${jni_java_sources}
  COMMAND ${CMAKE_COMMAND} -E touch ${jni_stamp}
  DEPENDS ${jni_java_sources}
  COMMENT "Compiling the Java classes of the JNI test")
add_custom_target(jni_java_classes DEPENDS ${jni_stamp})

if(GONGDE_BUILD_TESTS)
  file(GLOB jni_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/platform_jni/*.cpp)
  add_executable(test_jni ${jni_test_sources})
  target_link_libraries(test_jni PRIVATE game_platform_jni game_platform JNI::JVM GTest::gtest GTest::gtest_main)
  target_include_directories(test_jni PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_jni PRIVATE GONGDE_JNI_CLASSES="${jni_classes}")
  add_dependencies(test_jni jni_java_classes)
  gtest_discover_tests(test_jni DISCOVERY_TIMEOUT 60)
  add_dependencies(tests test_jni)
endif()
