# One amplifier chain (the oversampler at 4x around an amplifier simulator) per amplifier model.
vantor_add_bench(amp_simulator_bench SOURCES AmpSimulatorBench.cpp LIBS vantor_simulation)
