orvanto_add_cli_test(cli_cameras_tests cameras_test.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(cli_cameras_tests PRIVATE nlohmann_json::nlohmann_json)

# The same on simulated UVC cameras, through udev and libv4l2. One ctest for
# the executable, as the environment is a list.
add_executable(cli_cameras_fake_uvc_tests cameras_fake_uvc_test.cpp)
target_link_libraries(cli_cameras_fake_uvc_tests PRIVATE orvanto_cli_runner
  nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main orvanto_options)
add_dependencies(cli_cameras_fake_uvc_tests fake_uvc)
add_test(NAME cli_cameras_fake_uvc_tests COMMAND cli_cameras_fake_uvc_tests)
set_tests_properties(cli_cameras_fake_uvc_tests PROPERTIES ENVIRONMENT "${ORVANTO_FAKE_UVC_ENV}")
