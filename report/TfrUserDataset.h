#pragma once

// A data source the host fills itself: the engine only walks record numbers
// 0..RecordCount-1; the host reads its own data for RecNo() in the value and
// object hooks.
class TfrUserDataset
{
public:
    int RecordCount() const { return m_count; }
    // A negative count counts as none.
    void SetRecordCount(int count) { m_count = count < 0 ? 0 : count; }

    int RecNo() const { return m_recNo; }
    // Jumps to a record (the engine revisits the records of a group for its
    // totals); clamped to 0..RecordCount.
    void SetRecNo(int recNo) { m_recNo = recNo < 0 ? 0 : (recNo > m_count ? m_count : recNo); }

private:
    int m_count = 0;
    int m_recNo = 0;
};
