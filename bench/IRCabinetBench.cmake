# Loading a user's impulse-response file, and one cabinet's cost, against JUCE's convolution.
vantor_add_bench(ir_cabinet_bench SOURCES IRCabinetBench.cpp LIBS vantor_simulation vantor_juce_dsp)
