/*
 * Turns waypoints into a closed loop measured on the ground plane and answers queries by distance
 * or by position. The first query makes ensure() cache the world points, the start distance of
 * each leg and the total length, and later queries reuse them. Refresh() just marks the cache
 * stale, so moved waypoints go unnoticed until it is called.
 */
#include "driving/WaypointCircuit.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
glm::vec2 flat(const glm::vec3& v)
{
    return {v.x, v.z};
}

/// Squared ground-plane distance from p to segment ab, and the segment parameter of the nearest point.
float segmentDistance2(glm::vec2 p, glm::vec2 a, glm::vec2 b, float& t)
{
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment, and a zero-length segment uses its start
    // to avoid dividing by zero. For a = (0, 0), b = (10, 0), p = (12, 3), 120 / 100 clamps to t =
    // 1 and the squared distance is 13.
    t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 d = p - (a + ab * t);
    return glm::dot(d, d);
}
} // namespace

void WaypointCircuit::describe(gh::TypeBuilder<WaypointCircuit>& t)
{
    t.field("waypoints", &WaypointCircuit::waypoints)
        .field("points", &WaypointCircuit::points)
        .operation("Refresh", &WaypointCircuit::Refresh)
        .property("Length", &WaypointCircuit::Length)
        .property("Count", &WaypointCircuit::Count);
}

void WaypointCircuit::Refresh()
{
    m_ready = false;
}

void WaypointCircuit::ensure() const
{
    if (m_ready)
        return;
    m_ready = true;
    m_points.clear();
    // A non-empty list wins even if none of its handles yields an object; the route then has no
    // points.
    if (!waypoints.empty())
    {
        for (const auto& w : waypoints)
            if (w)
                m_points.push_back(w->transform().position());
    }
    else if (!points.empty())
    {
        for (const glm::vec3& p : points)
            m_points.push_back(object().transform().transformPoint(p));
    }
    else
    {
        for (const gh::SceneObject* child : object().children())
            m_points.push_back(child->transform().position());
    }
    m_starts.assign(m_points.size(), 0.0f);
    m_length = 0.0f;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        // Legs of 3, 4 and 5 m give starts 0, 3, 7 and length 12; the last leg leads back to point
        // 0.
        m_starts[i] = m_length;
        m_length += glm::distance(flat(m_points[i]), flat(m_points[(i + 1) % m_points.size()]));
    }
}

int WaypointCircuit::Count() const
{
    ensure();
    return static_cast<int>(m_points.size());
}

glm::vec3 WaypointCircuit::Point(int index) const
{
    ensure();
    if (m_points.empty())
        return object().transform().position();
    const int n = static_cast<int>(m_points.size());
    // The remainder keeps the sign of index, so n is added before the second one: with n = 4,
    // index -1 gives 3.
    return m_points[((index % n) + n) % n];
}

float WaypointCircuit::Length() const
{
    ensure();
    return m_length;
}

// Callers must have run ensure() and ruled out a zero length, for which fmod would give NaN.
int WaypointCircuit::segmentAt(float distance, float& along) const
{
    float d = std::fmod(distance, m_length);
    if (d < 0.0f)
        d += m_length;
    // Finds the first start beyond d and steps back one leg: with starts 0, 3, 7 and d = 3 that is
    // leg 1, along = 0. Among equal starts the last is taken, which passes over zero-length legs.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), d);
    const int i = std::max(0, static_cast<int>(it - m_starts.begin()) - 1);
    along = d - m_starts[i];
    return i;
}

glm::vec3 WaypointCircuit::PositionAt(float distance) const
{
    ensure();
    if (m_points.size() < 2 || m_length <= 0.0f)
        return Point(0);
    float along = 0.0f;
    const int i = segmentAt(distance, along);
    const glm::vec3 a = m_points[i];
    const glm::vec3 b = m_points[(i + 1) % m_points.size()];
    const float len = glm::distance(flat(a), flat(b));
    // Height is blended by the same ground fraction, so a slope adds nothing to the distance.
    return len > 0.0f ? a + (b - a) * (along / len) : a;
}

glm::vec3 WaypointCircuit::DirectionAt(float distance) const
{
    ensure();
    if (m_points.size() < 2 || m_length <= 0.0f)
        return {0, 0, 1};
    float along = 0.0f;
    const int i = segmentAt(distance, along);
    glm::vec3 d = m_points[(i + 1) % m_points.size()] - m_points[i];
    d.y = 0.0f;
    // Legs without ground length have no direction to normalize and fall back to +z.
    return glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0, 0, 1);
}

float WaypointCircuit::Project(const glm::vec3& position) const
{
    ensure();
    float best = std::numeric_limits<float>::max();
    float result = 0.0f;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        const glm::vec2 a = flat(m_points[i]);
        const glm::vec2 b = flat(m_points[(i + 1) % m_points.size()]);
        float t = 0.0f;
        const float d2 = segmentDistance2(flat(position), a, b, t);
        // On a tie the earlier leg stays, so a position exactly on the first waypoint gives 0 and
        // not the full length.
        if (d2 < best)
        {
            best = d2;
            result = m_starts[i] + t * glm::distance(a, b);
        }
    }
    return result;
}

float WaypointCircuit::DistanceFromRoute(const glm::vec3& position) const
{
    ensure();
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        float t = 0.0f;
        best = std::min(
            best, segmentDistance2(flat(position), flat(m_points[i]), flat(m_points[(i + 1) % m_points.size()]), t));
    }
    // The root is taken once, after comparing squares; a route without points reports 0.
    return m_points.empty() ? 0.0f : std::sqrt(best);
}
