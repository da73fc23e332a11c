# The cabinet stage of one chain (two cabinets, built-in or from files) against two JUCE
# convolutions, and the cost of one microphone move.
vantor_add_bench(cab_simulator_bench SOURCES CabSimulatorBench.cpp LIBS vantor_simulation vantor_juce_dsp)
