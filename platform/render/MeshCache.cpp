#include "platform/render/MeshCache.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace gh
{

namespace
{

namespace fs = std::filesystem;

// Bumped whenever the layout of an entry or of a vertex changes; older entries are then built again.
constexpr char kMagic[8] = {'G', 'H', 'M', 'E', 'S', 'H', '2', '\0'};
static_assert(sizeof(Vertex) == 11 * sizeof(float), "entries store vertices as they are laid out in memory");

struct Stamp
{
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const Stamp&) const = default;
};

bool stampOf(const std::string& path, Stamp& stamp)
{
    std::error_code ec;
    stamp.size = fs::file_size(path, ec);
    if (ec)
        return false;
    stamp.modified = static_cast<std::int64_t>(fs::last_write_time(path, ec).time_since_epoch().count());
    return !ec;
}

template <typename T> void put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::string& out, const std::string& text)
{
    put(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

/// Reads an entry's fields in order straight from its file; any read past the end fails and every later one
/// too.
class Reader
{
public:
    explicit Reader(std::istream& in, size_t size) : m_in(in), m_size(size) {}

    bool bytes(void* out, size_t count)
    {
        if (!m_ok || count > left() || !m_in.read(static_cast<char*>(out), static_cast<std::streamsize>(count)))
            return m_ok = false;
        m_at += count;
        return true;
    }
    template <typename T> bool get(T& value) { return bytes(&value, sizeof value); }
    bool text(std::string& out)
    {
        std::uint32_t size = 0;
        if (!get(size) || size > left())
            return m_ok = false;
        out.resize(size);
        return bytes(out.data(), size);
    }
    [[nodiscard]] size_t left() const { return m_size - m_at; }

private:
    std::istream& m_in;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

/// Opens the entry file at `path` into `in`, returning its size (0 when it cannot be opened).
size_t openEntry(const std::string& path, std::ifstream& in)
{
    in.open(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    return size;
}

/// What an entry holds before its arrays.
struct Header
{
    std::string key;
    std::vector<std::pair<std::string, Stamp>> sources;
    std::uint64_t vertexCount = 0;
    std::uint64_t indexCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    bool operator==(const Header&) const = default;
};

/// Reads the header of an entry, leaving the reader at its arrays; false when it is not one of ours or the
/// arrays do not fill the rest of the file exactly.
bool readHeader(Reader& reader, Header& header)
{
    char magic[sizeof kMagic];
    std::uint32_t sources = 0;
    if (!reader.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !reader.text(header.key) || !reader.get(sources) || sources > reader.left())
        return false;
    header.sources.resize(sources);
    for (auto& [path, stamp] : header.sources)
        if (!reader.text(path) || !reader.get(stamp.size) || !reader.get(stamp.modified))
            return false;
    return reader.get(header.vertexCount) && reader.get(header.indexCount) && reader.get(header.boundsMin) &&
           reader.get(header.boundsMax) &&
           reader.left() == header.vertexCount * sizeof(Vertex) + header.indexCount * sizeof(std::uint32_t);
}

/// Reads the triangles of the entry at `path` whose header must still be `expected`; false when the entry
/// changed or is damaged.
bool readTriangles(const std::string& path, const Header& expected, std::vector<Vertex>& vertices,
                   std::vector<std::uint32_t>& indices)
{
    std::ifstream in;
    Reader reader(in, openEntry(path, in));
    Header header;
    if (!in || !readHeader(reader, header) || !(header == expected))
        return false;
    vertices.resize(header.vertexCount);
    indices.resize(header.indexCount);
    if (!reader.bytes(vertices.data(), vertices.size() * sizeof(Vertex)) ||
        !reader.bytes(indices.data(), indices.size() * sizeof(std::uint32_t)))
        return false;
    for (const std::uint32_t index : indices)
        if (index >= header.vertexCount)
            return false;
    return true;
}

} // namespace

std::string MeshCache::entryPath(const std::string& key) const
{
    // FNV-1a of the key names the file; the key itself is stored inside, so two keys never share an entry.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return m_directory + "/" + name + ".mesh";
}

std::shared_ptr<Mesh> MeshCache::load(const std::string& key, Rebuild rebuild) const
{
    const std::string entry = entryPath(key);
    std::ifstream in;
    Reader reader(in, openEntry(entry, in));
    Header header;
    if (!in || !readHeader(reader, header) || header.key != key)
        return nullptr;
    for (const auto& [path, stamp] : header.sources)
        if (Stamp now; !stampOf(path, now) || !(now == stamp))
            return nullptr;
    // The triangles are read when first wanted. Should the entry change before then (the files changed
    // while the game runs), the mesh is built again.
    const glm::vec3 boundsMin = header.boundsMin, boundsMax = header.boundsMax;
    return std::make_shared<Mesh>(boundsMin, boundsMax,
                                  [entry, header = std::move(header), rebuild = std::move(rebuild)](
                                      std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)
                                  {
                                      if (readTriangles(entry, header, vertices, indices))
                                          return;
                                      vertices.clear();
                                      indices.clear();
                                      if (const std::shared_ptr<Mesh> built = rebuild ? rebuild() : nullptr)
                                      {
                                          vertices = built->vertices();
                                          indices = built->indices();
                                      }
                                  });
}

bool MeshCache::store(const std::string& key, const Mesh& mesh, const std::vector<std::string>& sources) const
{
    std::string data(kMagic, sizeof kMagic);
    putText(data, key);
    put(data, static_cast<std::uint32_t>(sources.size()));
    for (const std::string& path : sources)
    {
        Stamp stamp;
        if (!stampOf(path, stamp))
            return false;
        putText(data, path);
        put(data, stamp.size);
        put(data, stamp.modified);
    }
    put(data, static_cast<std::uint64_t>(mesh.vertices().size()));
    put(data, static_cast<std::uint64_t>(mesh.indices().size()));
    put(data, mesh.boundsMin());
    put(data, mesh.boundsMax());
    data.append(reinterpret_cast<const char*>(mesh.vertices().data()), mesh.vertices().size() * sizeof(Vertex));
    data.append(reinterpret_cast<const char*>(mesh.indices().data()), mesh.indices().size() * sizeof(std::uint32_t));

    std::error_code ec;
    fs::create_directories(m_directory, ec);
    const std::string entry = entryPath(key);
    std::ostringstream unique;
    unique << entry << ".tmp" << ::getpid() << "_" << std::hash<std::thread::id>()(std::this_thread::get_id());
    const std::string temporary = unique.str();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(data.data(), static_cast<std::streamsize>(data.size())))
        {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, entry, ec);
    const bool stored = !ec;
    if (!stored)
        fs::remove(temporary, ec);
    return stored;
}

} // namespace gh
