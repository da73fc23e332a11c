# The whole product processor per block, against one amplifier chain and the shared reference loop.
if(TARGET vantor_processor)
  vantor_add_bench(processor_bench SOURCES ProcessorBench.cpp LIBS vantor_processor)
  target_include_directories(processor_bench PRIVATE "${PROJECT_SOURCE_DIR}")
endif()
