// One method body found in a source file, in the finder's binary search tree
// keyed by the definition's declaration key.
#pragma once

#include <cstdint>
#include <string>

class MethodBodyRecord {
public:
    MethodBodyRecord(const char* key, const char* file, uint32_t start, uint32_t end);
    // Destroys both subtrees (without recursion: the tree is never rebalanced).
    ~MethodBodyRecord();
    MethodBodyRecord(const MethodBodyRecord&) = delete;
    MethodBodyRecord& operator=(const MethodBodyRecord&) = delete;

    // The record of `key` in this subtree; null when none.
    MethodBodyRecord* Find(const char* key);
    // Takes `record`. A record with an equal key takes its start, end, key,
    // file and line, and `record` is destroyed.
    void Insert(MethodBodyRecord* record);

    // Sets the end only when it lies after the start.
    void SetEnd(uint32_t offset);
    void SetStart(uint32_t offset) { m_start = offset; }
    void SetLine(int32_t line) { m_line = line; }
    void SetDefinition(const std::string& text)
    {
        m_definition = text;
        m_hasDefinition = true;
    }

    const std::string& GetKey() const { return m_key; }
    const std::string& GetFile() const { return m_file; }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetEnd() const { return m_end; }
    int32_t GetLine() const { return m_line; }
    bool HasDefinition() const { return m_hasDefinition; }
    const std::string& GetDefinition() const { return m_definition; }

private:
    MethodBodyRecord* m_pGreater = nullptr;
    MethodBodyRecord* m_pSmaller = nullptr;
    std::string m_key;
    std::string m_file;
    uint32_t m_start;
    uint32_t m_end = 0;
    std::string m_definition;
    bool m_hasDefinition = false;
    int32_t m_line = 0;
};
