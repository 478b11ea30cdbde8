// __KVRARParticleFilter: the particle cloud of the augmented-reality coordinator. Particles are
// similarity transforms from the session plane into the local plane; each cycle moves them with noise
// that grows with the elapsed session time, weighs them by how close they carry the session position to
// the library position, penalizes moves through walls and resamples. Made and driven only by the
// coordinator's timer thread; no lock.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ar/ar_particle.h"
#include "configuration/configuration_section.h"
#include "foundation/point.h"
#include "foundation/random.h"
#include "geometry/bsp_tree.h"

class __KVRARParticleFilter {
 public:
  using BspTrees = std::unordered_map<int, std::shared_ptr<__KVRBspTree>>;

  // No particles yet (initialize makes them). The random source continues the given one's sequence.
  __KVRARParticleFilter(std::shared_ptr<__KVRConfigurationSection> configuration, BspTrees bspTrees,
                        const __KVRRandom& random);

  // numParticles particles about the library position; rotations about the heading offset (radians)
  // when there is one, else uniform over the circle. False, with a warning, when the count is below 1.
  bool initialize(const __KVRPoint& libraryPosition, std::optional<double> headingOffset);
  // Moves every particle by the noise of dt seconds and maps the session position (origin offset
  // applied) through it.
  void predict(double dt, const __KVRPoint& sessionPosition);
  // The normal density of each mapped position about the library position, times the wall penalty
  // when the particle's move crosses a wall of the level.
  void weigh(const __KVRPoint& libraryPosition, int levelIndex);
  // numParticles copies drawn by weight. When no weight is positive every particle counts the same.
  void resample();
  // The weighted mean transform (rotation as the circular mean); also stores the heading spread.
  __KVRARParticle getAverageParticle();

  double getHeadingSpread() const { return _headingSpread; }

  std::shared_ptr<__KVRConfigurationSection> _configuration;
  std::vector<std::shared_ptr<__KVRARParticle>> _particles;
  double _headingSpread = KVR::kUnsetCoordinate;  // radians
  BspTrees _bspTrees;
  __KVRRandom _random;

 private:
  double setting(int key, double fallback) const;
  long long particleCount() const;
  // Whether the particle's last move, from its previous to its current mapped position, crosses a wall.
  bool crossesWall(const __KVRBspTree* tree, const __KVRARParticle& particle) const;
};
