// The generators of billboard particles. Each stops quietly when the pool is empty.
#pragma once

#include "core/vec3.h"

struct ClientEntity;

// Explosions. Under water their sparks are bubbles.
void R_FxBlastTar(Vec3 point);
void R_FxBlastSparks(Vec3 point);
void R_FxBlastSmoke(Vec3 point);
void R_FxBlastSmall(Vec3 point);
void R_FxBlastSmall2(Vec3 point);
void R_FxBlastSmall3(Vec3 point);
void R_FxBlastAlien(Vec3 point);
void R_FxBlastColor(Vec3 point, int first_color, int color_count); // a run of the palette

// Impacts.
constexpr int SPRAY_GREEN = 20, SPRAY_BLOOD = 73, SPRAY_FIRE = 226; // palette colours that add to a spray
constexpr int SPRAY_BURST_COUNT = 128;                              // makes a burst of sparks instead
void R_FxImpactSpray(Vec3 point, Vec3 direction, int color, int count);
void R_FxImpactDebris(Vec3 point);
void R_FxImpactSparks(Vec3 point, Vec3 direction);
void R_FxImpactSpike(Vec3 point, Vec3 direction);
void R_FxImpactBeam(Vec3 point, Vec3 direction);

// Weather, from just below the top of a box or from around a point.
void R_FxFallSnow(Vec3 mins, Vec3 maxs, int count);
void R_FxFallColorSnow(Vec3 mins, Vec3 maxs, int count);
void R_FxFallEmbers(Vec3 mins, Vec3 maxs, int count);
void R_FxFallAsh(Vec3 mins, Vec3 maxs, int count);
void R_FxFallBlackSmoke(Vec3 mins, Vec3 maxs, int count);
void R_FxFallRain(Vec3 mins, Vec3 maxs, int count);
void R_FxFallSnowflake(Vec3 point);
void R_FxFallRaindrop(Vec3 point);

// Fountains and splashes.
void R_FxFogMakerLite(Vec3 point);
void R_FxFogMaker(Vec3 point);
void R_FxSplashLava(Vec3 point);
void R_FxSplashTeleport(Vec3 point);

// Particles to order. A colour runs from 0 to 255.
void R_FxBlastParticles(Vec3 point, Vec3 velocity, int count, Vec3 color, int spread);
void R_FxBlastParticlesTimed(Vec3 point, Vec3 velocity, int count, Vec3 color, int spread, float life);

struct CustomEffect {
    Vec3 origin, color, velocity;
    int count = 0, texture = 0, bounce = 0, size = 0, life = 0, type = 0;
};
void R_FxCustom(const CustomEffect& effect);

// Along a segment. The spirals start from the right vector of `angles`.
void R_FxLineRailSpiral(Vec3 start, Vec3 end, Vec3 angles);
void R_FxLineFlameStream(Vec3 start, Vec3 end, Vec3 angles);
void R_FxSparkLine(Vec3 start, Vec3 end);
void R_FxZingArc(Vec3 start, Vec3 end);
void CL_ZingArcLine(Vec3 from, Vec3 to); // a chain of arcs

// The sum of the distances along the three axes.
int R_TrailGap(Vec3 a, Vec3 b);

// Trails from the entity's trail_point to its origin, and their puffs.
void R_FxTrailMissile(ClientEntity& entity);
void R_FxTrailFire(ClientEntity& entity);
void R_FxTrailBlackSmoke(ClientEntity& entity);
void R_FxTrailMissilePuff(Vec3 point);
void R_FxTrailFirePuff(Vec3 point);
void R_FxTrailBlackSmokePuff(Vec3 point);

// Trails left at the previous position. Most share the entity's timer, which allows a particle every 0.01 s.
constexpr int TRACER_FORWARD_COLOR = 63, TRACER_SIDEWAYS_COLOR = 236;
enum class SmokeTrail { Wandering, Falling };
void R_FxTrailGrenade(Vec3 previous, Vec3 current, const ClientEntity& entity);
void R_FxTrailBlood(Vec3 previous, ClientEntity& entity);
void R_FxTrailTracerForward(Vec3 previous, Vec3 current, ClientEntity& entity, int color);
void R_FxTrailTracerSideways(Vec3 previous, Vec3 current, ClientEntity& entity, int color);
void R_FxTrailTracerPurple(Vec3 previous, ClientEntity& entity);
void R_FxTrailRing(Vec3 previous, ClientEntity& entity);
void R_FxTrailSmoke(Vec3 previous, ClientEntity& entity, SmokeTrail kind);

// What an entity gives off. A low flame starts below the origin, and flares up on any frame but the first.
enum class FlameSeat { High, Low };
void R_FxSteamPuff(const ClientEntity& entity);
void R_FxSteamPuffSmall(const ClientEntity& entity);
void R_FxSteamPuffLarge(const ClientEntity& entity);
void R_FxFlameBlue(ClientEntity& entity, FlameSeat seat);
void R_FxFlameBig(ClientEntity& entity, FlameSeat seat);
void R_FxFlameLick(const ClientEntity& entity, FlameSeat seat);
void R_FxFlameJet(ClientEntity& entity);
void R_FxFlameJetSmall(ClientEntity& entity);
void R_FxFlameFall(ClientEntity& entity);
void R_FxJetBlue(const ClientEntity& entity);
void R_FxJetRain(ClientEntity& entity);
void R_FxWaterfall(ClientEntity& entity);

// Fires, smoke and rings.
void R_FxFlameBurst(Vec3 point, float intensity);
void R_FxFlameBurstBig(Vec3 point, float intensity);
void R_FxSurfaceLavaFire(Vec3 point, float intensity);
void R_FxSmokeColumn(Vec3 point, float intensity);
void R_FxRingShock(Vec3 point, float intensity);
void R_FxRingSprite(Vec3 point, float size);
void R_FxFlameSpark(Vec3 point, float speed, float size);

// What particles and models shed. Bubbles need water.
void R_FxSpawnEmberSmoke(Vec3 point, int alpha);
void R_FxSpawnBloodDrip(Vec3 point, int alpha);
void R_FxSpawnGreenDrop(Vec3 point);
void R_FxSpawnBlueSpark(Vec3 point);
void R_FxSpawnWhiteSpark(Vec3 point, int alpha);
void R_FxAlienBlood(Vec3 point);
void R_FxBoltSpark(Vec3 point);
void R_FxBubbleSingle(Vec3 point);
void R_FxBubbleBlood(Vec3 point);
void R_FxDustPuff(Vec3 point);

// Light that gathers at a point.
void R_FxBlastImplode(Vec3 point);
void R_FxFocusBeams(Vec3 point);
void R_FxFocusBurst(Vec3 point);
void R_FxFocusSpray(Vec3 point);
void R_FxFocusFlash(Vec3 point);
void R_FxFocusGlint(Vec3 point);
void R_FxZingFlicker(Vec3 point);

// What surrounds an entity.
void R_FxAuraYellow(const ClientEntity& entity);
void R_FxAuraSmoke(const ClientEntity& entity);
void R_FxBubbleCloud(const ClientEntity& entity);

// Sheets of haze that lie over a surface or hang below it.
void R_FxFogBank(Vec3 point);
void R_FxSurfaceFog(Vec3 point);
void R_FxSurfaceFogTinted(Vec3 point, Vec3 color, int alpha_limit);
void R_FxSurfaceLavaHaze(Vec3 point);
void R_FxSurfaceLightShaft(Vec3 point);
void R_FxSurfaceMist(Vec3 point, int spread);
