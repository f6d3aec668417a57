#include "support/RecordingBackend.h"

#include "QZDBConnection.h"

namespace {

// The stored value of a blob answer: its first row, or no bytes.
std::string blobOf(const ScriptedAnswer& answer)
{
    // No rows and a null first row both give an empty string, so BlobSize reports 0 in either
    // case.
    return answer.rows.empty() || !answer.rows[0] ? std::string() : *answer.rows[0];
}

}  // namespace

QZRef<RecordingBackend> RecordingBackend::Install()
{
    auto backend = QZRef<RecordingBackend>::Adopt(new RecordingBackend);
    CQZDBConnect::SetCurDBConnect(CQZDBConnect(backend.get()));
    return backend;
}

void RecordingBackend::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

void RecordingBackend::Queue(ScriptedAnswer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(answer));
}

void RecordingBackend::SetMaxBlobSize(std::uint64_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxBlobSize = size;
}

std::vector<RecordedCall> RecordingBackend::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so a test can inspect it while other threads keep recording.
    return m_calls;
}

std::vector<std::string> RecordingBackend::Statements() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> statements;
    for (const RecordedCall& call : m_calls) statements.push_back(call.statement);
    return statements;
}

void RecordingBackend::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

ScriptedAnswer RecordingBackend::answer(RecordedCall call)
{
    // The responder is copied out and called after the lock is released, so a responder can call
    // back into this backend, for example Calls or Queue, without deadlocking on the non-recursive
    // mutex.
    Responder responder;
    ScriptedAnswer scripted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
        responder = m_responder;
        // A set responder takes precedence and leaves the queue untouched; if there is no
        // responder and the queue is empty, a default-constructed ScriptedAnswer is returned.
        if (!responder && !m_queue.empty()) {
            scripted = std::move(m_queue.front());
            m_queue.pop_front();
        }
    }
    return responder ? responder(call) : scripted;
}

bool RecordingBackend::Execute(const std::string& statement, std::string& error)
{
    ScriptedAnswer result = answer({"Execute", statement, "", "", {}});
    error = result.error;
    return result.ok;
}

bool RecordingBackend::QueryColumn(const std::string& query, std::vector<std::optional<std::string>>& values,
                                   std::string& error)
{
    ScriptedAnswer result = answer({"QueryColumn", query, "", "", {}});
    error = result.error;
    // values keeps whatever it held before when the answer is not ok.
    if (result.ok) values = result.rows;
    return result.ok;
}

std::uint64_t RecordingBackend::MaxBlobSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxBlobSize;
}

bool RecordingBackend::WriteBlob(const std::string& rowQuery, const std::string& column, std::uint64_t size,
                                 const ChunkSource& source, const Stamp* stamp, std::string& error)
{
    RecordedCall call{"WriteBlob", rowQuery, column, "", {}};
    // Reads in pieces of up to 4096 bytes, each capped to what is left: for size 5000 the source
    // is asked for 4096 bytes and then 904.
    char buffer[4096];
    while (call.data.size() < size) {
        long got = source(buffer, std::min<std::uint64_t>(sizeof(buffer), size - call.data.size()));
        // A source that ends early is still recorded with the bytes read so far, but its scripted
        // answer is used up and ignored.
        if (got <= 0) {
            error = "the source ended early or failed";
            answer(call);
            return false;
        }
        call.data.append(buffer, static_cast<std::size_t>(got));
    }
    // The digest, when one is given, is computed only after the whole source was read, and it is
    // added after the stamp values under its own column.
    if (stamp) {
        call.stamp = stamp->values;
        if (stamp->digest) call.stamp.emplace_back(stamp->digestColumn, stamp->digest());
    }
    ScriptedAnswer result = answer(call);
    error = result.error;
    return result.ok;
}

bool RecordingBackend::BlobSize(const std::string& rowQuery, const std::string& column, std::uint64_t& size,
                                std::string& error)
{
    ScriptedAnswer result = answer({"BlobSize", rowQuery, column, "", {}});
    error = result.error;
    size = blobOf(result).size();
    return result.ok;
}

bool RecordingBackend::ReadBlob(const std::string& rowQuery, const std::string& column, const std::string&,
                                const std::function<void(const BlobHeader& header)>& onStart, const ChunkSink& sink,
                                std::string& error)
{
    ScriptedAnswer result = answer({"ReadBlob", rowQuery, column, "", {}});
    error = result.error;
    if (!result.ok) return false;
    std::string value = blobOf(result);
    BlobHeader header;
    header.size = value.size();
    // isNull is true only when a first row is present and null; no rows at all reads as an empty
    // value that is not null.
    header.isNull = !result.rows.empty() && !result.rows[0];
    onStart(header);
    // An empty value never reaches the sink, so onStart alone tells the receiver about it; any
    // other value goes out in a single chunk.
    if (!value.empty() && !sink(value.data(), value.size())) {
        error = "the receiver stopped the transfer";
        return false;
    }
    return true;
}
