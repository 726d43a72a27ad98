# Compiler settings shared by every target of the project.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # No fused multiply-add: drawing coordinates must come out the same on every machine.
  add_compile_options(-Wall -Wextra -ffp-contract=off)
endif()
