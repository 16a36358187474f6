// The sound effects and the cheats shop's coin loop, synthesised: short,
// soft-edged and each with a voice of its own, all at one sample rate.
#include <cmath>
#include <vector>

#include "tools/assetGen/assets.h"
#include "tools/assetGen/random.h"
#include "tools/assetGen/wavWriter.h"

namespace assetGen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

using Samples = std::vector<double>;

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Attack and release in seconds, so no effect starts or ends with a click.
double Envelope(double t, double length, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0, (length - t) / release);
  return 1.0;
}

// A one-pole low-pass filter over white noise; cutoff in Hz, may vary.
class Rumble {
 public:
  explicit Rumble(std::uint32_t seed) : rng_(seed) {}
  double Next(double cutoff) {
    double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    state_ += a * (rng_.Signed() - state_);
    return state_;
  }

 private:
  Random rng_;
  double state_ = 0;
};

void Normalise(Samples& s, double peak) {
  double most = 0;
  for (double v : s) most = std::max(most, std::fabs(v));
  if (most > 0)
    for (double& v : s) v *= peak / most;
}

// A bell-like note: a few partials that die away at their own rates.
void AddChime(Samples& s, double start, double freq, double length, double gain) {
  std::size_t from = static_cast<std::size_t>(start * kRate);
  const double partials[3][3] = {{1.0, 1.0, 1.0}, {2.76, 0.45, 2.2}, {5.4, 0.2, 3.5}};
  for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && from + i < s.size(); ++i) {
    double t = i / kRate;
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::exp(-t * 6 * p[2] / length) * std::sin(2 * kPi * freq * p[0] * t);
    s[from + i] += gain * v * std::min(1.0, t / 0.002);
  }
}

Samples Explosion() {
  double length = 0.9;
  Samples s = Silence(length);
  Rumble noise(0xE4), low(0xE5);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    double decay = std::exp(-t * 4.2);
    double crack = noise.Next(5000 * std::exp(-t * 8) + 300) * std::exp(-t * 9);
    phase += 2 * kPi * (70 * std::exp(-t * 2.5) + 28) / kRate;
    double boom = std::sin(phase) * decay;
    double grit = low.Next(600) * decay;
    s[i] = (0.9 * crack + 0.8 * boom + 0.9 * grit) * Envelope(t, length, 0.003, 0.25);
  }
  Normalise(s, 0.9);
  return s;
}

// A sad falling "bwoww" with a little wobble.
Samples Death() {
  double length = 0.55;
  Samples s = Silence(length);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    double freq = 520 * std::pow(0.25, t / length) * (1 + 0.03 * std::sin(2 * kPi * 11 * t));
    phase += 2 * kPi * freq / kRate;
    double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
    s[i] = tone * Envelope(t, length, 0.01, 0.2);
  }
  Normalise(s, 0.6);
  return s;
}

// The rope shoots up: a rising whoosh with a springy twang.
Samples RopeThrow() {
  double length = 0.3;
  Samples s = Silence(length);
  Rumble air(0x40);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    double sweep = t / length;
    double whoosh = air.Next(800 + 5000 * sweep) * (1 - sweep);
    phase += 2 * kPi * (220 + 660 * sweep) / kRate;
    double twang = std::sin(phase) * std::exp(-t * 9);
    s[i] = (0.8 * whoosh + 0.5 * twang) * Envelope(t, length, 0.005, 0.08);
  }
  Normalise(s, 0.55);
  return s;
}

// Two crunches of a pick in loose earth.
Samples Dig() {
  double length = 0.24;
  Samples s = Silence(length);
  Rumble earth(0xD1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    double hit1 = std::exp(-t * 40);
    double hit2 = t > 0.09 ? 0.7 * std::exp(-(t - 0.09) * 34) : 0.0;
    double body = std::sin(2 * kPi * 140 * t) * std::exp(-t * 30);
    s[i] = (earth.Next(2200) * (hit1 + hit2) * 1.6 + 0.4 * body) * Envelope(t, length, 0.001, 0.04);
  }
  Normalise(s, 0.6);
  return s;
}

// A bright two-note chime, kept quiet.
Samples Gold() {
  Samples s = Silence(0.42);
  AddChime(s, 0.0, 1318.5, 0.25, 0.5);   // E6
  AddChime(s, 0.07, 1975.5, 0.35, 0.5);  // B6
  Normalise(s, 0.4);
  return s;
}

// A quick rising arpeggio for picking up an item.
Samples Item() {
  double length = 0.26;
  Samples s = Silence(length);
  const double notes[3] = {523.25, 659.25, 783.99};  // C5 E5 G5
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    int n = std::min(2, static_cast<int>(t / 0.06));
    phase += 2 * kPi * notes[n] / kRate;
    double square = std::tanh(4 * std::sin(phase));  // a soft square
    s[i] = square * 0.6 * Envelope(t, length, 0.003, 0.1);
  }
  Normalise(s, 0.45);
  return s;
}

// An enemy climbs back in: a shimmering rise with vibrato.
Samples Spawn() {
  double length = 0.6;
  Samples s = Silence(length);
  double phase = 0, phase2 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = i / kRate;
    double freq = 180 * std::pow(4.0, t / length) * (1 + 0.04 * std::sin(2 * kPi * 9 * t));
    phase += 2 * kPi * freq / kRate;
    phase2 += 2 * kPi * freq * 1.5 / kRate;
    double v = std::sin(phase) + 0.4 * std::sin(phase2) * (0.5 + 0.5 * std::sin(2 * kPi * 23 * t));
    s[i] = v * Envelope(t, length, 0.05, 0.18);
  }
  Normalise(s, 0.5);
  return s;
}

// Coins tumbling, made to loop: every clink rings out across the seam by
// wrapping its tail to the start.
Samples CoinLoop() {
  double length = 1.2;
  Samples s = Silence(length);
  Random rng(0xC014);
  for (int k = 0; k < 14; ++k) {
    double start = k * length / 14 + rng.Unit() * 0.05;
    double freq = 2400 + rng.Unit() * 1800;
    Samples clink = Silence(0.2);
    AddChime(clink, 0, freq, 0.2, 0.3 + rng.Unit() * 0.3);
    std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < clink.size(); ++i) s[(from + i) % s.size()] += clink[i];
  }
  Normalise(s, 0.4);
  return s;
}

}  // namespace

void MakeSounds(AssetOutput& out) {
  out.Sound("soundExp2.wav", Explosion());
  out.Sound("soundDie1.wav", Death());
  out.Sound("soundRope1.wav", RopeThrow());
  out.Sound("soundDig1.wav", Dig());
  out.Sound("soundGold1quiet.wav", Gold());
  out.Sound("soundItem1.wav", Item());
  out.Sound("soundSpawn1.wav", Spawn());
  out.Sound("soundCoins.wav", CoinLoop());
}

}  // namespace assetGen
