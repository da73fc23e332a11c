#pragma once

#include "effects/OouraFFTProcessor.h"
#include "effects/SplitComplexBuffer.h"

#include <memory>
#include <vector>

namespace Vantor
{
/** Zero-latency convolution of a mono signal with a stored impulse response, by uniformly
    partitioned overlap-add in the frequency domain: every call returns as many samples as it was
    given, whatever their number. The partition length is the smallest power of two not below the
    block size given; trailing samples below the threshold are trimmed from the response (never
    below 64 samples). The default convolver holds a 64-sample unit impulse and passes its input
    through.
    Real time: construction, setImpulseResponse, updateImpulseResponse and assignment allocate
    (never on the audio thread); process is wait-free and allocation-free. One owner thread. */
template <typename T, int Channels>
class FFTConvolver;

template <>
class FFTConvolver<float, 1>
{
public:
    FFTConvolver();
    FFTConvolver (const float* impulseResponse, int length, int blockSize, float threshold);
    virtual ~FFTConvolver() = default;

    FFTConvolver (const FFTConvolver&) = delete;
    FFTConvolver& operator= (const FFTConvolver& other);

    void setImpulseResponse (const float* impulseResponse, int length, int blockSize, float threshold);
    /** Replaces the response and keeps the partition length and the running overlap; the new
        partitions are used from now when rebuildPartitions is true, else from the next rebuild. */
    void updateImpulseResponse (const float* impulseResponse, int length, float threshold, bool rebuildPartitions);

    /** Keeps room for responses of up to maxLength samples at the current partition length (and at
        any later one), so that replaceImpulseResponse need not allocate. Allocates. */
    void reserve (int maxLength);
    /** Replaces the response within the reserved room without allocating, keeping the partition
        length; false (nothing changed) when it does not fit. The running overlap stays unless the
        number of partitions changes. For the thread that processes. */
    bool replaceImpulseResponse (const float* impulseResponse, int length, float threshold) noexcept;

    /** Forgets the signal heard so far (input history, partial block, overlap); keeps the response. */
    void clearState() noexcept;

    /** output may be input. */
    void process (const float* input, float* output, int length) noexcept;

    int getBlockSize() const noexcept { return blockSize; }
    int getImpulseLength() const noexcept { return impulseLength; }
    int getSegmentCount() const noexcept { return segmentCount; }
    const float* getImpulseResponse() const noexcept { return impulseResponse.data(); }

private:
    void storeResponse (const float* response, int length, float threshold);
    void rebuildPartitions();
    void transformPartitions() noexcept;

    std::vector<float> impulseResponse;
    int impulseLength = 0;
    int reservedLength = 0;
    int blockSize = 0;
    int segmentSize = 0;
    int segmentCount = 0;
    int complexSize = 0;
    int currentSegment = 0;
    int inputFill = 0;
    std::vector<std::unique_ptr<SplitComplexBuffer>> inputSpectra;
    std::vector<std::unique_ptr<SplitComplexBuffer>> responseSpectra;
    std::vector<float> fftBuffer;
    OouraFFTProcessor fft;
    SplitComplexBuffer preMultiplied;
    SplitComplexBuffer convolved;
    std::vector<float> overlap;
    std::vector<float> inputBuffer;
};
} // namespace Vantor
