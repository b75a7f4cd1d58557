/*
 * Turns a flight's poses into a byte string and back. Add writes each position as its move from
 * the last one and each turn packed into 32 bits; Load decodes such bytes into two parallel lists,
 * between whose neighbours PoseAt blends. Recording and playback share no members, so PoseAt finds
 * nothing until Load has run.
 */
#include "state/ghost_track.h"

#include <algorithm>
#include <cmath>

#include "state/byte_reader.h"
#include "state/byte_writer.h"

namespace {

constexpr float kCentimetres = 100.0f;
// The three smaller parts of a unit quaternion lie within +-1/sqrt(2): ten bits each.
constexpr float kPartScale = 511.0f * 1.41421356f;
// A move of at most 2e9 cm folds to 4e9, five bytes at seven bits each; the turn adds four.
constexpr long kMostPerPose = 3 * 5 + 4;
constexpr float kFarthest = 1e7f;  // metres; farther is no place a vehicle goes

// Leaves out the largest part and keeps its index in the low two bits. No turn, (0, 0, 0, 1),
// packs as index 3 and 512 in each ten-bit field.
uint32_t PackTurn(glm::quat q) {
  q = glm::normalize(q);
  const float parts[4] = {q.x, q.y, q.z, q.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::abs(parts[i]) > std::abs(parts[largest])) largest = i;
  const float sign = parts[largest] < 0.0f ? -1.0f : 1.0f;  // q and -q are the same turn
  uint32_t packed = static_cast<uint32_t>(largest);
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    const long v = std::lround(std::clamp(parts[i] * sign * kPartScale, -511.0f, 511.0f));
    packed |= static_cast<uint32_t>(v + 512) << shift;
    shift += 10;
  }
  return packed;
}

glm::quat UnpackTurn(uint32_t packed) {
  const int largest = static_cast<int>(packed & 3);
  float parts[4] = {};
  float sum = 0.0f;
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    parts[i] = (static_cast<float>((packed >> shift) & 1023) - 512.0f) / kPartScale;
    sum += parts[i] * parts[i];
    shift += 10;
  }
  // PackTurn made the left-out part positive, so the positive root restores it. Bits it never
  // wrote can sum past 1, hence the floor.
  parts[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  return glm::normalize(glm::quat(parts[3], parts[0], parts[1], parts[2]));
}

}  // namespace

void GhostTrack::Reserve(long steps) {
  bytes_.reserve(static_cast<size_t>(std::max(steps, 0L) / kEverySteps + 1) * kMostPerPose);
}

void GhostTrack::Add(const glm::vec3& position, const glm::quat& rotation) {
  const glm::vec3 held = glm::clamp(position, glm::vec3(-kFarthest), glm::vec3(kFarthest));
  const glm::ivec3 cm(glm::round(held * kCentimetres));
  ByteWriter out(bytes_);
  // Moves run between rounded positions, so rounding errors do not add up along the track.
  for (int i = 0; i < 3; ++i) out.Signed(static_cast<int64_t>(cm[i]) - last_[i]);
  const uint32_t turn = PackTurn(rotation);
  for (int i = 0; i < 4; ++i) out.Byte(static_cast<uint8_t>(turn >> (8 * i)));
  last_ = cm;
}

// Empty bytes load as an empty track and return true; a pose cut short discards the whole track.
bool GhostTrack::Load(const std::string& bytes) {
  positions_.clear();
  rotations_.clear();
  ByteReader in(bytes);
  glm::ivec3 cm(0);
  const int64_t farthest = static_cast<int64_t>(2 * kFarthest * kCentimetres);
  while (in.Ok() && !in.AtEnd()) {
    for (int i = 0; i < 3; ++i) {
      const int64_t next = cm[i] + in.Signed();
      if (next < -farthest || next > farthest) in.Fail();
      cm[i] = static_cast<int>(std::clamp<int64_t>(next, -farthest, farthest));
    }
    uint32_t turn = 0;
    for (int i = 0; i < 4; ++i) turn |= static_cast<uint32_t>(in.Byte()) << (8 * i);
    if (!in.Ok()) break;
    positions_.push_back(glm::vec3(cm) / kCentimetres);
    rotations_.push_back(UnpackTurn(turn));
  }
  if (!in.Ok()) {
    positions_.clear();
    rotations_.clear();
    return false;
  }
  return true;
}

double GhostTrack::LastStep() const {
  return positions_.empty() ? 0.0 : 1.0 + static_cast<double>(positions_.size() - 1) * kEverySteps;
}

// An empty track leaves both outputs untouched. Step 16 gives 1.5, halfway between poses 1 and 2,
// recorded at steps 11 and 21.
void GhostTrack::PoseAt(double step, glm::vec3& position, glm::quat& rotation) const {
  if (positions_.empty()) return;
  const double along =
      std::clamp((step - 1.0) / kEverySteps, 0.0, static_cast<double>(positions_.size() - 1));
  const size_t i = std::min(static_cast<size_t>(along), positions_.size() - 1);
  const size_t j = std::min(i + 1, positions_.size() - 1);
  const float t = static_cast<float>(along - static_cast<double>(i));
  position = glm::mix(positions_[i], positions_[j], t);
  rotation = glm::slerp(rotations_[i], rotations_[j], t);
}
