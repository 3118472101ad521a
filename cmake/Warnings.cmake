function(carwash_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    # A registration whose handle is dropped unnoticed (see runtime::lifelong), or any
    # other result the code must look at.
    -Werror=unused-result)
endfunction()
