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
constexpr char kMagic[8] = {'G', 'H', 'M', 'E', 'S', 'H', '1', '\0'};
static_assert(sizeof(Vertex) == 11 * sizeof(float), "entries store vertices as they are laid out in memory");

struct Stamp
{
    std::uint64_t size = 0;
    std::int64_t modified = 0;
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

std::shared_ptr<Mesh> MeshCache::load(const std::string& key) const
{
    std::ifstream in(entryPath(key), std::ios::binary | std::ios::ate);
    if (!in)
        return nullptr;
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    Reader reader(in, size);
    char magic[sizeof kMagic];
    std::string storedKey;
    std::uint32_t sources = 0;
    if (!reader.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !reader.text(storedKey) || storedKey != key || !reader.get(sources))
        return nullptr;
    for (std::uint32_t i = 0; i < sources; ++i)
    {
        std::string path;
        Stamp stored, now;
        if (!reader.text(path) || !reader.get(stored.size) || !reader.get(stored.modified) || !stampOf(path, now) ||
            now.size != stored.size || now.modified != stored.modified)
            return nullptr;
    }
    std::uint64_t vertexCount = 0, indexCount = 0;
    if (!reader.get(vertexCount) || !reader.get(indexCount) ||
        reader.left() != vertexCount * sizeof(Vertex) + indexCount * sizeof(std::uint32_t))
        return nullptr;
    std::vector<Vertex> vertices(vertexCount);
    std::vector<std::uint32_t> indices(indexCount);
    if (!reader.bytes(vertices.data(), vertices.size() * sizeof(Vertex)) ||
        !reader.bytes(indices.data(), indices.size() * sizeof(std::uint32_t)))
        return nullptr;
    for (const std::uint32_t index : indices)
        if (index >= vertexCount)
            return nullptr;
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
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
