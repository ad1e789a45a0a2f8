#pragma once

#include <QtGlobal>

// What was read for one account set, kept while the set's version stays the same: the version as
// the caller's transaction read it once the operator's access was checked. A read that throws
// keeps nothing, so the next call reads again.
template <typename Value> class VersionedRead {
public:
    template <typename ReadValue> const Value& get(int fundId, qint64 version, ReadValue read)
    {
        if (fundId != m_fundId || version != m_version) {
            m_version = -1; // until the read is complete
            m_value = read();
            m_fundId = fundId;
            m_version = version;
        }
        return m_value;
    }

private:
    int m_fundId = 0;
    qint64 m_version = -1;
    Value m_value;
};
