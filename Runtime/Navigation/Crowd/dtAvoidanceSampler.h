#pragma once
// Picks the velocity an agent aims for by scoring candidates on a polar pattern around a point
// between zero and the desired velocity, against nearby bodies (circles) and walls (segments);
// the best candidate centres a finer pattern for each refinement level. Fixed size: the crowd
// keeps one on each job's stack. Works on x-z; the chosen velocity has y 0.

#include <cstdint>

inline constexpr int kAvoidanceMaxCircles = 8;
inline constexpr int kAvoidanceMaxSegments = 8;
inline constexpr int kAvoidanceMaxDivisions = 32;
inline constexpr int kAvoidanceMaxRings = 4;

struct dtAvoidanceParams
{
    // The pattern is centred on bias x the desired velocity, with radius (1 - bias) x the speed.
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float timeOfImpactWeight = 1.0f;
    float timeHorizon = 2.0f;
    // 0 means 1; at most 32 and 4.
    uint8_t divisions = 7;
    uint8_t rings = 3;
    // 0 samples nothing.
    uint8_t depth = 3;
};

struct dtAvoidanceCircle
{
    float position[3];
    float velocity[3];
    float radius;
    // The share of the avoidance the other body leaves to this agent: 0 it moves as this agent
    // does, 1 it keeps its own velocity.
    float weight;
    float desiredVelocity[3];
    float direction[3];
    float sideNormal[3];
};

struct dtAvoidanceSegment
{
    float start[3];
    float end[3];
    uint8_t touched;
};

class dtAvoidanceSampler
{
public:
    void reset();
    void addCircle(const float* position, float radius, float weight, const float* velocity,
                   const float* desiredVelocity);
    void addSegment(const float* start, const float* end);
    void prepare(const float* position, const float* desiredVelocity, const dtAvoidanceParams& params,
                 float maximumSpeed);
    float scoreSample(const float* candidate, const float* position, const float* velocity,
                      const float* desiredVelocity, float radius) const;
    // Answers the number of candidates scored.
    int sampleVelocity(const float* position, const float* velocity, const float* desiredVelocity,
                       const dtAvoidanceParams& params, float radius, float desiredSpeed, float* newVelocity);

    int circleCount() const { return m_CircleCount; }
    int segmentCount() const { return m_SegmentCount; }
    const dtAvoidanceCircle& circle(int index) const { return m_Circles[index]; }
    const dtAvoidanceSegment& segment(int index) const { return m_Segments[index]; }

    // Four candidates scored side by side, each lane with the scalar arithmetic in its order.
    using Lanes = float __attribute__((vector_size(16)));
    using LaneMask = int32_t __attribute__((vector_size(16)));

private:
    // What scoring reads of the bodies and walls for one agent, worked out once for its candidates.
    struct AgentTerms;

    void computeTerms(const float* position, const float* velocity, float radius, AgentTerms& terms) const;
    Lanes score(Lanes candidateX, Lanes candidateZ, const AgentTerms& terms, const float* velocity,
                const float* desiredVelocity) const;
    Lanes circlesTimeAndSide(Lanes candidateX, Lanes candidateZ, const AgentTerms& terms, Lanes& side) const;
    Lanes segmentsTime(Lanes candidateX, Lanes candidateZ, const AgentTerms& terms) const;

    dtAvoidanceParams m_Params;
    float m_InverseHorizon = 0.0f;
    float m_InverseMaximumSpeed = 0.0f;
    dtAvoidanceCircle m_Circles[kAvoidanceMaxCircles];
    dtAvoidanceSegment m_Segments[kAvoidanceMaxSegments];
    int m_CircleCount = 0;
    int m_SegmentCount = 0;
};
