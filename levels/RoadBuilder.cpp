/*
 * Turns control points into a smoothed road line, an asphalt ribbon, optional barriers with
 * colliders, and round patches where roads meet. prepare() records the inputs with layout() and
 * computes the result with lay(), which creates no scene objects. awake() takes that result if
 * layout() still gives the same inputs, lays again if not, and then creates the renderers and
 * child objects. lay() samples the line, sets its heights, finds the scene's junctions and cuts
 * the ribbon under their patches. Junctions come from the authored lines, so they do not depend on
 * which road wakes first.
 */
#include "levels/RoadBuilder.h"

#include "levels/TerrainGenerator.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kJunctionStep = 2.0f;    // metres between the samples junctions are found on
constexpr float kJunctionSearch = 60.0f; // metres around a junction where its roads may still overlap
// Caps the reach before kRimMargin is added, so a patch's radius is at most 40.5 m.
constexpr float kMaxJunctionRadius = 40.0f;
constexpr float kRimMargin = 0.5f; // metres between a ribbon's cut corners and the patch's rim

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend. The slope at p1 is (p2 -
// p0) / 2, which the segment before it shares, so the line has no kink at a control point.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

/// Horizontal unit vector to the right of the direction of travel at point i of a line.
glm::vec3 rightAt(const std::vector<glm::vec3>& line, size_t i, bool closed)
{
    const size_t n = line.size();
    // At the end of an open line the point stands in for its missing neighbour, so the direction
    // comes from the one segment there; a closed line wraps round instead.
    const glm::vec3& prev = line[i == 0 ? (closed ? n - 1 : 0) : i - 1];
    const glm::vec3& next = line[i + 1 == n ? (closed ? 0 : n - 1) : i + 1];
    glm::vec3 dir = next - prev;
    dir.y = 0.0f;
    // Neighbours that coincide in the ground plane give no direction, and normalizing a zero
    // vector would spread NaN into the mesh; +z is used instead.
    if (glm::length(dir) < 1e-5f)
        dir = glm::vec3(0, 0, 1);
    dir = glm::normalize(dir);
    // Travel along +z (0, 0, 1) gives (1, 0, 0), and travel along +x gives (0, 0, -1).
    return {dir.z, 0.0f, -dir.x};
}

/// The line moved sideways by `offset` metres (positive: to the right of the direction of travel).
std::vector<glm::vec3> offsetLine(const std::vector<glm::vec3>& line, float offset, bool closed)
{
    std::vector<glm::vec3> out(line.size());
    for (size_t i = 0; i < line.size(); ++i)
        out[i] = line[i] + rightAt(line, i, closed) * offset;
    return out;
}

glm::vec2 flat(const glm::vec3& p)
{
    return {p.x, p.z};
}

float distanceToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 ab = b - a;
    // Clamping t keeps the nearest point on the segment: for a = (0, 0), b = (10, 0), p = (13, 4),
    // t = 1.3 becomes 1 and the distance is 5. The 1e-6 floor lets a segment of no length act as
    // the point a instead of dividing by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

/// One road as junctions are found: its centre line, densely sampled, in world metres.
struct RoadLine
{
    const RoadBuilder* road;
    std::vector<glm::vec3> line;

    // An open line has one segment fewer than points. The line must not be empty or the
    // subtraction would wrap; junctionsIn takes in only roads with two control points or more.
    [[nodiscard]] size_t segments() const { return road->closed ? line.size() : line.size() - 1; }
    [[nodiscard]] glm::vec2 a(size_t s) const { return flat(line[s]); }
    [[nodiscard]] glm::vec2 b(size_t s) const { return flat(line[(s + 1) % line.size()]); }

    /// Distance in the ground plane from p to the line, counting only the part within `range` of `near`.
    [[nodiscard]] float distanceTo(const glm::vec2& p, const glm::vec2& near, float range) const
    {
        // Stays at 1e30, which compares as "far away", when no segment has an end within range.
        float best = 1e30f;
        for (size_t s = 0; s < segments(); ++s)
            if (glm::distance(a(s), near) < range || glm::distance(b(s), near) < range)
                best = std::min(best, distanceToSegment(p, a(s), b(s)));
        return best;
    }
};

/// Where segments ab and cd cross (ends included), if they do.
bool crossing(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d, glm::vec2& at)
{
    const glm::vec2 r = b - a;
    const glm::vec2 s = d - c;
    // The 2D cross product of the two directions. It is zero for parallel segments, which
    // therefore count as not crossing even when they lie on top of each other.
    const float denominator = r.x * s.y - r.y * s.x;
    if (std::abs(denominator) < 1e-9f)
        return false;
    const glm::vec2 ac = c - a;
    // Solves a + r * t = c + s * u. For a = (0, 0), b = (10, 0), c = (4, -5), d = (4, 5) the
    // denominator is 100, t = 0.4 and u = 0.5, so they cross at (4, 0).
    const float t = (ac.x * s.y - ac.y * s.x) / denominator;
    const float u = (ac.x * r.y - ac.y * r.x) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    at = a + r * t;
    return true;
}

/// How far from `centre` the corners of a road's cross-section at point i reach.
float cornerReach(const std::vector<glm::vec3>& line, size_t i, bool closed, float halfWidth, const glm::vec2& centre)
{
    const glm::vec3 right = rightAt(line, i, closed) * halfWidth;
    return std::max(glm::distance(flat(line[i] + right), centre), glm::distance(flat(line[i] - right), centre));
}

/// The patch's radius: past every cross-section of its roads that overlaps another of its roads.
float junctionRadius(const glm::vec2& centre, const std::vector<const RoadLine*>& roads)
{
    // Fractions of the full width at which a cross-section is tested, from one edge to the other.
    const float across[] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};
    float reach = 0.0f;
    for (const RoadLine* road : roads)
    {
        const float half = road->road->width * 0.5f;
        // Even with no overlapping sample the patch spans at least the widest of its roads.
        reach = std::max(reach, half);
        for (size_t i = 0; i < road->line.size(); ++i)
        {
            if (glm::distance(flat(road->line[i]), centre) > kJunctionSearch)
                continue;
            const glm::vec3 right = rightAt(road->line, i, road->road->closed) * road->road->width;
            bool overlaps = false;
            // A cross-section overlaps if one of its five test points lies within half the width
            // of another road. The search range is one step longer than for the samples, so that
            // segments at its border still count.
            for (const RoadLine* other : roads)
                for (float side : across)
                    if (other != road && !overlaps)
                        overlaps = other->distanceTo(flat(road->line[i] + right * side), centre,
                                                     kJunctionSearch + kJunctionStep) < other->road->width * 0.5f;
            // Two 8 m roads crossing at right angles, with samples 1 m and 3 m either side of the
            // centre, overlap up to the 3 m sample. Its corners reach 5 m (3 along, 4 across),
            // which gives a radius of 5 + 2 + 0.5 = 7.5 m.
            if (overlaps)
                reach = std::max(reach, cornerReach(road->line, i, road->road->closed, half, centre));
        }
    }
    // A sample's step beyond the last overlapping one, where the overlap may still go on.
    return std::min(reach + kJunctionStep, kMaxJunctionRadius) + kRimMargin;
}

/// A road's laid line cut into the runs that lie outside its junctions' patches.
struct Runs
{
    std::vector<std::vector<glm::vec3>> lines;
    bool whole = true; ///< nothing was cut: a closed road stays closed
};

// Walks the line with the depth of each point inside the patches and interpolates a cut wherever
// that depth changes sign. A line covered from end to end yields no runs at all.
Runs runsOutside(const std::vector<glm::vec3>& laid, bool closed, float halfWidth,
                 const std::vector<RoadJunction>& junctions)
{
    const size_t n = laid.size();
    // How far inside a patch each point's corners lie (positive: the ribbon there is covered).
    auto depth = [&](size_t i)
    {
        // Without junctions the depth stays hugely negative, so no point counts as covered.
        float deepest = -1e30f;
        for (const RoadJunction& j : junctions)
            deepest = std::max(deepest, j.radius - kRimMargin - cornerReach(laid, i, closed, halfWidth, j.centre));
        return deepest;
    };
    std::vector<float> inside(n);
    for (size_t i = 0; i < n; ++i)
        inside[i] = depth(i);
    const auto firstCovered = std::find_if(inside.begin(), inside.end(), [](float d) { return d > 0.0f; });
    if (firstCovered == inside.end())
        return {{laid}, true};

    // A closed line is walked from a covered point, so every run has two ends.
    const size_t start = closed ? static_cast<size_t>(firstCovered - inside.begin()) : 0;
    // The extra step returns to the covered starting point, so the segment that closes the circuit
    // is walked too.
    const size_t count = closed ? n + 1 : n;
    std::vector<std::vector<glm::vec3>> runs;
    std::vector<glm::vec3> run;
    // A cut next to a laid point takes its place: a segment of no length has no direction across.
    auto extend = [&run](const glm::vec3& p)
    {
        // Works in both directions: a cut replaces a laid point just before it, and a laid point
        // replaces a cut just before it.
        if (!run.empty() && glm::distance(run.back(), p) < 0.1f)
            run.back() = p;
        else
            run.push_back(p);
    };
    for (size_t k = 0; k < count; ++k)
    {
        const size_t i = (start + k) % n;
        if (k > 0)
        {
            const size_t prev = (start + k - 1) % n;
            if ((inside[prev] > 0.0f) != (inside[i] > 0.0f))
            {
                // The cut, where the corners reach the patch's rim.
                const float t = inside[prev] / (inside[prev] - inside[i]);
                // Depths of -3 at the previous point and 1 at this one give t = -3 / (-3 - 1) =
                // 0.75. The divisor cannot be zero, since exactly one of the two depths is above
                // 0.
                extend(laid[prev] + (laid[i] - laid[prev]) * t);
                if (inside[i] > 0.0f)
                {
                    // A run of a single point has no segment to make a strip from, so it is
                    // dropped.
                    if (run.size() >= 2)
                        runs.push_back(run);
                    run.clear();
                }
            }
        }
        if (inside[i] <= 0.0f)
            extend(laid[i]);
    }
    // Holds the tail of an open line that ends outside the patches. A closed line has finished on
    // a covered point, so its run is empty by now.
    if (run.size() >= 2)
        runs.push_back(run);
    return {runs, false};
}
} // namespace

void RoadBuilder::describe(gh::TypeBuilder<RoadBuilder>& t)
{
    t.field("points", &RoadBuilder::points)
        .field("width", &RoadBuilder::width)
        .field("closed", &RoadBuilder::closed)
        .field("followTerrain", &RoadBuilder::followTerrain)
        .field("lift", &RoadBuilder::lift)
        .field("spacing", &RoadBuilder::spacing)
        .field("barrierHeight", &RoadBuilder::barrierHeight)
        .field("barrierGap", &RoadBuilder::barrierGap)
        .field("material", &RoadBuilder::material)
        .field("barrierMaterial", &RoadBuilder::barrierMaterial)
        .field("junctionMaterial", &RoadBuilder::junctionMaterial)
        .check(
            [](RoadBuilder& r, gh::LoadContext& ctx)
            {
                if (r.points.size() < 2)
                    ctx.fail("a road needs at least two control points");
                // spacing divides segment lengths in sampledLine, so a value near zero would ask
                // for a huge number of cross-sections.
                if (r.width <= 0.0f || r.spacing <= 0.1f)
                    ctx.fail("a road needs a width above 0 and a spacing above 0.1 m");
            });
}

std::vector<glm::vec3> RoadBuilder::sampledLine(float step) const
{
    std::vector<glm::vec3> out;
    const size_t n = points.size();
    if (n < 2)
        return out;
    const size_t segments = closed ? n : n - 1;
    // Looks up a control point past either end. A closed road wraps: with 4 points, -1 gives 3 and
    // 5 gives 1. An open road repeats its end point, so the curve still starts and stops there.
    auto at = [&](long i)
    {
        if (closed)
            return points[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                              static_cast<long>(n))];
        return points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    for (size_t s = 0; s < segments; ++s)
    {
        const long i = static_cast<long>(s);
        const float length = glm::length(at(i + 1) - at(i));
        // A 10 m segment at step 3 gets ceil(3.33) = 4 samples, at t = 0, 0.25, 0.5 and 0.75; its
        // end is the next segment's first sample. The length is the straight one between control
        // points in local units, so the real gaps only come near `step`.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 0; k < steps; ++k)
            out.push_back(transform().transformPoint(
                catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / steps)));
    }
    // No segment has emitted the last control point of an open road. A closed road must not repeat
    // its first point, as its users join the ends themselves.
    if (!closed)
        out.push_back(transform().transformPoint(points.back()));
    return out;
}

float RoadBuilder::distanceTo(const glm::vec3& world) const
{
    float best = 1e30f;
    const glm::vec2 p(world.x, world.z);
    const std::vector<glm::vec3>& laid = laidLine();
    const size_t n = laid.size();
    // Adding to i rather than subtracting from n keeps an empty line from wrapping round. Such a
    // line gives 1e30, so a road not yet laid is far from everything.
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
        best = std::min(best, distanceToSegment(p, flat(laid[i]), flat(laid[(i + 1) % n])));
    return best;
}

std::vector<RoadJunction> RoadBuilder::junctionsIn(const gh::Scene& scene)
{
    // Meetings and gatherings point into this vector, so it must not grow once the search below
    // has begun.
    std::vector<RoadLine> roads;
    for (const auto& object : scene.objects())
        if (const auto* road = object->getComponent<RoadBuilder>(); road && road->points.size() >= 2)
            roads.push_back({road, road->sampledLine(kJunctionStep)});

    // Where roads meet: first the ends that lie on another road, then the crossings.
    struct Meeting
    {
        glm::vec2 at;
        const RoadLine* a;
        const RoadLine* b;
    };
    std::vector<Meeting> meetings;
    // A closed road has no ends to test. Two open roads joined end to end report the same place
    // twice, once from each side, and the gathering step merges the two.
    for (const RoadLine& a : roads)
        for (const RoadLine& b : roads)
            if (&a != &b && !a.road->closed)
                for (const glm::vec3& end : {a.line.front(), a.line.back()})
                    if (b.distanceTo(flat(end), flat(end), 1e30f) <= b.road->width * 0.5f)
                        meetings.push_back({flat(end), &a, &b});
    // Starting at i + 1 tests a pair once and leaves out a road crossing itself.
    for (size_t i = 0; i < roads.size(); ++i)
        for (size_t j = i + 1; j < roads.size(); ++j)
            for (size_t s = 0; s < roads[i].segments(); ++s)
                for (size_t u = 0; u < roads[j].segments(); ++u)
                    if (glm::vec2 at; crossing(roads[i].a(s), roads[i].b(s), roads[j].a(u), roads[j].b(u), at))
                        meetings.push_back({at, &roads[i], &roads[j]});

    // Meetings close together are one junction, centred on its first meeting.
    struct Gathering
    {
        glm::vec2 centre;
        std::vector<const RoadLine*> roads;
    };
    std::vector<Gathering> gatherings;
    for (const Meeting& m : meetings)
    {
        // Twice the wider road: an 8 m road meeting a 6 m one joins a gathering whose centre is
        // less than 16 m away.
        const float near = std::max(m.a->road->width, m.b->road->width) * 2.0f;
        auto it = std::find_if(gatherings.begin(), gatherings.end(),
                               [&](const Gathering& g) { return glm::distance(g.centre, m.at) < near; });
        // The centre stays where the first meeting put it. As ends are listed before crossings, a
        // road ending on another is centred on that end.
        if (it == gatherings.end())
            it = gatherings.insert(gatherings.end(), {m.at, {}});
        for (const RoadLine* road : {m.a, m.b})
            if (std::find(it->roads.begin(), it->roads.end(), road) == it->roads.end())
                it->roads.push_back(road);
    }

    std::vector<RoadJunction> out;
    for (Gathering& g : gatherings)
    {
        std::sort(g.roads.begin(), g.roads.end()); // scene order: the lines are stored in it
        RoadJunction junction{g.centre, junctionRadius(g.centre, g.roads), {}};
        for (const RoadLine* road : g.roads)
            junction.roads.push_back(road->road);
        out.push_back(std::move(junction));
    }
    return out;
}

/// What a road's awake makes, before any object is made: the line, the ribbon, its barriers (meshes and
/// collider triangles) and the patches of the junctions it draws.
struct RoadBuilder::Laying
{
    struct Barrier
    {
        std::shared_ptr<gh::Mesh> mesh;
        const char* name;
    };
    struct Patch
    {
        // The junction's centre in world x and z, at the height of the patch.
        glm::vec3 position;
        std::shared_ptr<gh::Mesh> mesh;
    };
    // The whole line in world metres, not cut at junctions; the meshes of the ribbon and barriers
    // are in the object's frame.
    std::vector<glm::vec3> laid;
    std::shared_ptr<gh::Mesh> ribbon;
    std::vector<Barrier> barriers;
    std::vector<Patch> patches;
};

// Both are defined here because the unique_ptr to Laying needs the complete type, which the header
// only declares.
RoadBuilder::RoadBuilder() = default;
RoadBuilder::~RoadBuilder() = default;

const std::vector<glm::vec3>& RoadBuilder::laidLine() const
{
    // Before the scene is live this refers into m_prepared, which awake() takes, so a caller must
    // not keep the reference across the wake.
    if (m_prepared && m_preparedWakes && !scene().live())
        return m_prepared->laid;
    return m_laid;
}

// Takes in all roads of the scene, since moving another road can create or shift a junction that
// cuts this one.
RoadBuilder::Layout RoadBuilder::layout() const
{
    Layout out;
    for (const auto& object : scene().objects())
        if (const auto* road = object->getComponent<RoadBuilder>())
        {
            out.places.push_back(road->transform().localToWorldMatrix());
            out.points.push_back(road->points);
        }
    // Compared as an address: equality tells whether it is the same height field, not whether its
    // heights are the same.
    if (TerrainGenerator* terrain = followTerrain ? scene().findComponent<TerrainGenerator>(true) : nullptr)
        out.ground = &terrain->heightField();
    return out;
}

void RoadBuilder::prepare()
{
    m_preparedFrom = layout();
    m_prepared = lay();
    m_preparedWakes = gh::Preparable::wakesWithScene(object());
    readyPreparedTextures();
}

std::unique_ptr<RoadBuilder::Laying> RoadBuilder::lay() const
{
    auto laying = std::make_unique<Laying>();
    std::vector<glm::vec3>& laid = laying->laid;
    laid = sampledLine(spacing);
    TerrainGenerator* terrain = followTerrain ? scene().findComponent<TerrainGenerator>(true) : nullptr;
    // Terrain height replaces the authored one; with no terrain the authored height stays. The
    // lift goes on top in both cases.
    for (glm::vec3& p : laid)
        p.y = (terrain ? terrain->heightAt(p.x, p.z) : p.y) + lift;

    std::vector<RoadJunction> mine;
    for (RoadJunction& j : junctionsIn(scene()))
        if (std::find(j.roads.begin(), j.roads.end(), this) != j.roads.end())
            mine.push_back(std::move(j));

    // The ribbon, in the object's frame, stops under the patches of its junctions.
    Runs runs = runsOutside(laid, closed, width * 0.5f, mine);
    // Cutting is done in world metres, where the junction centres are. Only then do the points
    // move into the object's frame, and the barriers use the same runs, so they stop at junctions
    // too.
    for (auto& run : runs.lines)
        for (glm::vec3& p : run)
            p = transform().inverseTransformPoint(p);
    laying->ribbon = std::make_shared<gh::Mesh>();
    // The ends are joined only for a circuit that was not cut; joining a cut run would draw a
    // strip straight across the gap.
    for (const auto& run : runs.lines)
        laying->ribbon->append(*gh::Mesh::roadStrip(run, width, closed && runs.whole));

    if (barrierHeight > 0.0f)
    {
        laying->barriers.push_back({barrierMesh(runs.lines, closed && runs.whole, 1.0f), "Barrier right"});
        laying->barriers.push_back({barrierMesh(runs.lines, closed && runs.whole, -1.0f), "Barrier left"});
    }
    for (const RoadJunction& j : mine)
    {
        // The roads of a junction come in scene order whichever road asks, so exactly one of them
        // finds itself in front and the patch is made once.
        if (j.roads.front() != this)
            continue;
        // Level with the highest of the ribbons that end under it, and a little above them.
        float height = 0.0f;
        float topLift = 0.0f;
        for (const RoadBuilder* road : j.roads)
            topLift = std::max(topLift, road->lift);
        // With ground at 12.00 and lifts of 0.06 and 0.10 the height is 12.10, and kJunctionRaise
        // puts the patch at 12.14. Without terrain the nearest laid point serves, whose height
        // already includes this road's lift.
        if (terrain)
            height = terrain->heightAt(j.centre.x, j.centre.y) + topLift;
        else
        {
            const auto nearest =
                std::min_element(laid.begin(), laid.end(),
                                 [&](const glm::vec3& a, const glm::vec3& b)
                                 { return glm::distance(flat(a), j.centre) < glm::distance(flat(b), j.centre); });
            height = nearest->y;
        }
        auto patch = gh::Mesh::disc(j.radius);
        if (!junctionMaterial)
        {
            // The road's own texture, read only from its plain tarmac between the edge and centre lines.
            std::vector<gh::Vertex> vertices = patch->vertices();
            // Across the disc u runs from 0.10 at x = -radius to 0.40 at x = +radius, and v
            // repeats every 8 m along z.
            for (gh::Vertex& v : vertices)
                v.uv = glm::vec2(0.25f + 0.15f * v.position.x / j.radius, v.position.z / 8.0f);
            patch->set(std::move(vertices), patch->indices());
        }
        laying->patches.push_back({glm::vec3(j.centre.x, height + kJunctionRaise, j.centre.y), std::move(patch)});
    }
    return laying;
}

void RoadBuilder::addPreparedDraws(std::vector<gh::MeshDraw>& out) const
{
    // Empty before prepare() and again once awake() has taken the result.
    if (!m_prepared)
        return;
    auto add = [&out](const std::shared_ptr<gh::Mesh>& mesh, const gh::Material* look, bool castShadows)
    {
        if (!mesh || !look)
            return;
        gh::MeshDraw d;
        d.mesh = mesh;
        d.material = look;
        d.castShadows = castShadows;
        out.push_back(std::move(d));
    };
    const auto* renderer = object().getComponent<gh::MeshRenderer>();
    // Without a material of its own the road shows what its existing renderer draws, as awake()
    // then leaves that renderer's material alone.
    add(m_prepared->ribbon, material ? material.get() : renderer ? renderer->drawnMaterial() : nullptr, false);
    for (const Laying::Barrier& barrier : m_prepared->barriers)
        add(barrier.mesh, barrierMaterial.get(), true);
    const gh::Material* patchLook = junctionMaterial ? junctionMaterial.get() : material.get();
    for (const Laying::Patch& patch : m_prepared->patches)
        add(patch.mesh, patchLook, false);
}

void RoadBuilder::awake()
{
    // What was laid on the loader thread serves while the roads and the ground are as they were then.
    std::unique_ptr<Laying> laying = std::move(m_prepared);
    // Any difference in the inputs discards the prepared meshes, because their cuts and heights
    // would no longer fit the scene.
    if (!laying || !(m_preparedFrom == layout()))
        laying = lay();
    m_preparedFrom = {};
    // From here on laidLine() and distanceTo() answer from this line.
    m_laid = std::move(laying->laid);

    auto* renderer = object().getComponent<gh::MeshRenderer>();
    if (!renderer)
        renderer = &object().addComponent<gh::MeshRenderer>();
    renderer->mesh = laying->ribbon;
    if (material)
        renderer->setSharedMaterial(material);
    renderer->castShadows = false;

    for (const Laying::Barrier& barrier : laying->barriers)
        buildBarrier(barrier.mesh, barrier.name);
    for (const Laying::Patch& patch : laying->patches)
        buildJunction(patch.position, patch.mesh);
}

std::shared_ptr<gh::Mesh> RoadBuilder::barrierMesh(const std::vector<std::vector<glm::vec3>>& runs, bool loop,
                                                   float side) const
{
    auto mesh = std::make_shared<gh::Mesh>();
    for (const auto& run : runs)
    {
        // A width of 8 m and a gap of 0.8 m put the barrier 4.8 m from the centre line; `side` is
        // 1 for the right and -1 for the left.
        std::vector<glm::vec3> line = offsetLine(run, side * (width * 0.5f + barrierGap), loop);
        // The runs carry the ribbon's lift; taking it off stands the barrier's foot on the ground.
        for (glm::vec3& p : line)
            p.y -= lift;
        mesh->append(*gh::Mesh::wallStrip(line, barrierHeight, 0.4f, loop));
    }
    return mesh;
}

void RoadBuilder::buildBarrier(const std::shared_ptr<gh::Mesh>& mesh, const char* name)
{
    gh::SceneObject& barrier = scene().createObject(name);
    // The vertices are in the road's frame, so the child must have no offset of its own.
    barrier.setParent(&object(), false);
    auto& renderer = barrier.addComponent<gh::MeshRenderer>();
    renderer.mesh = mesh;
    if (barrierMaterial)
        renderer.setSharedMaterial(barrierMaterial);
    // The collider gets its own list of bare positions, with the indices converted to int, so
    // trucks hit the same triangles that are drawn.
    std::vector<glm::vec3> vertices;
    vertices.reserve(mesh->vertices().size());
    for (const auto& v : mesh->vertices())
        vertices.push_back(v.position);
    std::vector<int> triangles(mesh->indices().begin(), mesh->indices().end());
    barrier.addComponent<gh::MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
}

void RoadBuilder::buildJunction(const glm::vec3& position, const std::shared_ptr<gh::Mesh>& mesh)
{
    gh::SceneObject& patch = scene().createObject("Junction");
    patch.setParent(&object(), false);
    // The disc is built about its own origin, so this position is what brings it to the junction.
    patch.transform().setPosition(position);
    auto& renderer = patch.addComponent<gh::MeshRenderer>();
    renderer.mesh = mesh;
    // The same choice as in addPreparedDraws; the two must agree, or the prepared look would
    // differ from the one drawn.
    if (const auto& look = junctionMaterial ? junctionMaterial : material)
        renderer.setSharedMaterial(look);
    renderer.castShadows = false;
}
