# The convolver against JUCE's uniformly partitioned convolution, and the real FFT's layout work
# against FFTW's bare transform.
vantor_add_juce_library(vantor_juce_dsp
  MODULES juce_dsp juce_audio_formats juce_audio_basics juce_events juce_core
  DEFINITIONS JUCE_MODAL_LOOPS_PERMITTED=0)
vantor_add_bench(convolution_bench SOURCES ConvolutionBench.cpp LIBS vantor_effects vantor_juce_dsp)
