vantor_add_bench(fuzz_bench SOURCES FuzzBench.cpp LIBS vantor_models)
