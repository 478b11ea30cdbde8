# Warnings, floating-point rules and sanitizers for every target of the project.
# -Werror=format comes first: after -Wformat=2 it would set the format level back to 1.
add_compile_options(-Werror=format -Wall -Wextra -Wformat=2 -Wno-unused-parameter -Wshadow -Wcast-qual
                    -Wpointer-arith -Wundef -Wimplicit-fallthrough
                    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor$<SEMICOLON>-Woverloaded-virtual$<SEMICOLON>-Wsuggest-override>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()
if(VELMORA_WERROR)
  add_compile_options(-Werror)
endif()
# Numbers read and computed must not depend on whether the compiler fuses a multiply and an add.
add_compile_options(-ffp-contract=off)
# Under the sanitizers the code carries line tables only (-g1), all their reports read, and the
# optimised kinds take -O1: with full debug info at -O2 the library took about half as long again to
# compile, for reports no better.
if(VELMORA_SANITIZE OR VELMORA_TSAN OR VELMORA_FUZZ)
  add_compile_options(-g1 $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
endif()
if(VELMORA_SANITIZE AND VELMORA_TSAN)
  message(FATAL_ERROR "VELMORA_SANITIZE and VELMORA_TSAN cannot be combined")
endif()
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VELMORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
