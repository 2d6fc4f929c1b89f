/*
 * Synthesises three short sound effects as sample buffers and packs them into 16-bit mono PCM WAV
 * bytes. Each public function starts from a silent buffer of fixed length, fills it sample by
 * sample from sine tones, decaying envelopes and its own Noise generator, then hands it to wav for
 * scaling and the RIFF header. Every call builds a fresh Noise with the same seed, so each
 * function returns the same bytes every time.
 */
#include "Sounds.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A fixed noise source, so that every run writes the same files.
class Noise {
public:
    double next() {
        // Linear congruential step; the arithmetic wraps modulo 2^64.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the top 31 bits are used, because the low bits of a power-of-two-modulus generator
        // repeat quickly; they are scaled by 2^31 and offset by one.
        return static_cast<double>(m_state >> 33) / static_cast<double>(1ULL << 31) - 1.0;
    }

private:
    std::uint64_t m_state = 0x5eed;
};

void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

QByteArray wav(const std::vector<double>& samples) {
    QByteArray data;
    // Each sample is clamped to [-1, 1] and scaled by 32000, so 1.0 becomes 32000, inside the
    // signed 16-bit range. The cast through quint16 keeps the two's-complement bits unchanged.
    for (double s : samples)
        put16(data, static_cast<quint16>(static_cast<qint16>(std::clamp(s, -1.0, 1.0) * 32000)));
    QByteArray out("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body
    // (8 + 16) and the data chunk header (8) make 36, plus the sample bytes.
    put32(out, 36 + data.size());
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kSampleRate);
    // Byte rate is the sample rate times 2 bytes per mono 16-bit frame, 44100.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, data.size());
    out.append(data);
    return out;
}

std::vector<double> silence(double seconds) {
    // The length is truncated: 0.08 s gives 1764 samples.
    return std::vector<double>(static_cast<size_t>(seconds * kSampleRate), 0.0);
}

} // namespace

QByteArray tickSound() {
    std::vector<double> s = silence(0.08);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Fast decay: by the end at 0.08 s the envelope is about exp(-5.6), roughly 0.004.
        const double env = std::exp(-t * 70);
        s[i] = env * (0.7 * std::sin(2 * M_PI * 2400 * t) + 0.25 * std::sin(2 * M_PI * 3600 * t)) +
               0.2 * noise.next() * std::exp(-t * 400);
    }
    return wav(s);
}

QByteArray rattleSound() {
    std::vector<double> s = silence(0.45);
    Noise noise;
    // Each knock is a short burst of noise over a low wooden ring.
    const double knocks[] = {0.0, 0.045, 0.1, 0.13, 0.19, 0.24, 0.26, 0.32, 0.37};
    for (double start : knocks) {
        const size_t first = static_cast<size_t>(start * kSampleRate);
        const double pitch = 700 + 400 * (0.5 + 0.5 * noise.next());
        // Each knock lasts kSampleRate / 20 = 1102 samples, about 50 ms, and is cut off at the
        // buffer's end. Overlapping knocks add, and wav's clamp bounds the peaks.
        for (size_t i = first; i < s.size() && i < first + kSampleRate / 20; ++i) {
            const double t = static_cast<double>(i - first) / kSampleRate;
            const double env = std::exp(-t * 90);
            s[i] += 0.45 * env * (noise.next() * 0.6 + std::sin(2 * M_PI * pitch * t));
        }
    }
    return wav(s);
}

QByteArray flameSound() {
    std::vector<double> s = silence(0.6);
    Noise noise;
    double low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The squared sine rises from 0 to 1 at 0.3 s and falls back to 0 at 0.6 s, so the whoosh
        // has no click at either end.
        const double env = std::sin(M_PI * t / 0.6) * std::sin(M_PI * t / 0.6);
        low += 0.08 * (noise.next() - low); // soft low-pass: a breath, not a hiss
        // The 2.2 gain makes up for the filtered noise being much quieter than raw noise.
        s[i] = 2.2 * env * low;
    }
    return wav(s);
}
