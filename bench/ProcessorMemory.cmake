# Resident growth per added, prepared processor instance and per module kind, against the budget.
if(TARGET vantor_processor)
  vantor_add_bench(processor_memory SOURCES ProcessorMemory.cpp LIBS vantor_processor)
  target_include_directories(processor_memory PRIVATE "${PROJECT_SOURCE_DIR}")
endif()
