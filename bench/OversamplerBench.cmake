# The oversampler against JUCE's polyphase IIR oversampling at the same factor, and the pitch
# detector's cost per second of audio. vantor_juce_dsp comes from ConvolutionBench.cmake.
vantor_add_bench(oversampler_bench SOURCES OversamplerBench.cpp LIBS vantor_effects vantor_juce_dsp)
