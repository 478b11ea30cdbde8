// __KVRFusionParticleFilter: estimates the transform from the inertial navigator's frame onto the map.
// Each particle is one transform; a correction moves them with the navigator plus noise (none on the
// translation while the navigator stands still), weights them by the distance to the raw position
// (over the larger of the configured spread and the raw position's own accuracy), by the walls their
// move crosses (the level's BSP tree) and, while a portal is in use, by whether they lie in a region
// around a nearby portal, then resamples when the effective count falls below half the configured
// one. Made and driven by the fusion engine on its queue only; no lock.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "configuration/configuration.h"
#include "foundation/angle.h"
#include "foundation/random.h"
#include "fusion/fusion_particle.h"
#include "fusion/portal_detector_listener.h"
#include "geometry/bsp_tree.h"
#include "geometry/raw_position.h"

class __KVRFusionParticleFilter : public __KVRPortalDetectorListener {
 public:
  using BspTrees = std::unordered_map<int, std::shared_ptr<__KVRBspTree>>;

  // Reads the counts and error triples once; no particles yet (initialize makes them).
  __KVRFusionParticleFilter(std::shared_ptr<__KVRConfiguration> configuration, BspTrees bspTrees,
                            const __KVRRandom& random, const __KVRPoint& navigatorPosition, double navigatorHeading);

  void onPortalDetectorStartedPortalUsage() override { _isPortalActive = true; }
  void onPortalDetectorEndedPortalUsage() override { _isPortalActive = false; }
  void onPortalDetectorUpdatedPortalRegions(const std::vector<__KVRInternalPosition>& portals) override {
    _portalRegions = portals;
  }

  // The first set about the raw position's point, rotations over the whole circle, and its estimate.
  void initialize(const __KVRPoint& centre);
  // Predicts every particle to the navigator's state after dt seconds, weights the set (by the raw
  // position when given, else by walls only), resamples when needed and updates the estimate.
  void correct(const __KVRPoint& navigatorPosition, double navigatorHeading, double dt,
               const __KVRRawPosition* rawPosition);

  // hint: a mean heading for the rotations, or -999999 for rotations uniform over the circle.
  std::vector<__KVRFusionParticle> generateParticles(int count, double hint, double scaleMean, const __KVRPoint& centre,
                                                     const __KVRFusionParticleErrors& errors);
  // Whether the navigator, having moved this far in dt seconds, counts as standing still.
  static bool isStanding(double moved, double dt);
  // The prediction errors for a correction after dt seconds over which the navigator moved this far:
  // the configured ones, without translation noise while it stands still.
  __KVRFusionParticleErrors predictionErrorsFor(double moved, double dt) const;
  void predictParticle(__KVRFusionParticle& particle, const __KVRPoint& navigatorPosition, double navigatorHeading,
                       double dt, const __KVRFusionParticleErrors& errors);
  void updateEstimate();

  void weightWithRawPosition(const __KVRRawPosition& rawPosition);
  // The spread of the Gaussian on the distance to a raw position: the configured one, or the raw
  // position's own accuracy when that is larger.
  double distanceSigma(const __KVRRawPosition& rawPosition) const;
  void weightByWalls();
  // The effective count against half the configured count.
  bool needsResampling() const;
  // rawPosition null: no injection.
  void resample(const __KVRRawPosition* rawPosition);

  // What one weighting pass reads: the wall tree of _levelIndex (null when the level has none or it is
  // empty) and the items of the wall and portal factors, read once per pass.
  struct Weighting {
    const __KVRBspTree* tree = nullptr;
    double wallMultiplier = 0.1;
    double portalMultiplier = 0.1;
    double portalRadius = 10.0;
  };
  Weighting readWeighting() const;
  // The wall multiplier when the particle's move from _previousPosition to _position crosses a wall of
  // the tree, else 1.
  double wallFactor(const Weighting& weighting, const __KVRFusionParticle& particle) const;
  // While a portal is in use: 1 when some region holds the particle with no wall between, else the
  // portal multiplier. 1 when no portal is in use or no region is known.
  double portalFactor(const Weighting& weighting, const __KVRFusionParticle& particle) const;

  const __KVRFusionParticle& getMeanParticle() const { return _meanParticle; }
  double getPositionSpread() const { return _positionSpread; }
  double getHeadingSpread() const { return _headingSpread; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  int _numberOfParticles;
  int _numberOfInjectedParticles;
  __KVRFusionParticleErrors _initialErrors;
  __KVRFusionParticleErrors _predictionErrors;
  __KVRFusionParticleErrors _injectedErrors;
  BspTrees _bspTrees;
  __KVRRandom _random;
  std::vector<__KVRFusionParticle> _particles;
  int _levelIndex;
  __KVRPoint _navigatorPosition;
  double _navigatorHeading;
  bool _isPortalActive = false;
  std::vector<__KVRInternalPosition> _portalRegions;  // the portals near the user; their x, y are the centres
  __KVRFusionParticle _meanParticle;
  double _positionSpread = 0.0;  // metres
  double _headingSpread = 0.0;   // radians
  int _standingCorrections = 0;  // corrections in a row with the navigator standing still

 private:
  void normalize(double sum);
};
