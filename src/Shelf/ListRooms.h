#pragma once

// Room for long lists, made ahead. A list of a hundred thousand items takes megabytes; made in
// memory new to the program, each page of it costs a fault of the processor on its first write,
// which under some virtual machines costs more than the writes that fill it: a search's list,
// made on the thread that shows it, then spends milliseconds there before its frame. A room is
// an empty list whose memory was written through once, on a thread that waits on nothing, so
// that the list made in it next writes into memory in place.

#include <QList>

#include <cstddef>
#include <mutex>
#include <vector>

namespace sw {

template <typename T>
class ListRooms {
public:
    // Rooms for fewer than `smallest` items are not made (new ones cost little); at most `most`
    // are kept, the oldest going first.
    ListRooms(qsizetype smallest, std::size_t most) : m_smallest(smallest), m_most(most) {}

    // An empty list with room for `n` items: the smallest room kept that holds them and is at most
    // twice as large (a short list kept for long would hold the whole room), else new room.
    QList<T> take(qsizetype n)
    {
        {
            std::lock_guard lock(m_mutex);
            if (const auto best = fitting(n); best != m_rooms.end()) {
                QList<T> room = std::move(*best);
                m_rooms.erase(best);
                return room;
            }
        }
        QList<T> room;
        room.reserve(n);
        return room;
    }

    // Makes sure a room that take(n) would give is kept: else makes one, on the calling thread,
    // by filling it with `filler` and emptying it again (a list held by no one else keeps its
    // capacity when cleared).
    void stock(qsizetype n, const T &filler)
    {
        if (n < m_smallest)
            return;
        {
            std::lock_guard lock(m_mutex);
            if (fitting(n) != m_rooms.end())
                return;
        }
        QList<T> room(n, filler);
        room.clear();
        std::vector<QList<T>> gone;   // let go once the lock is given back
        std::lock_guard lock(m_mutex);
        m_rooms.push_back(std::move(room));
        while (m_rooms.size() > m_most) {
            gone.push_back(std::move(m_rooms.front()));
            m_rooms.erase(m_rooms.begin());
        }
    }

    std::size_t kept() const
    {
        std::lock_guard lock(m_mutex);
        return m_rooms.size();
    }

private:
    // The smallest room kept that holds `n` items and is at most twice as large.
    typename std::vector<QList<T>>::iterator fitting(qsizetype n)
    {
        auto best = m_rooms.end();
        for (auto it = m_rooms.begin(); it != m_rooms.end(); ++it) {
            if (it->capacity() >= n && it->capacity() <= 2 * n && (best == m_rooms.end() || it->capacity() < best->capacity()))
                best = it;
        }
        return best;
    }

    const qsizetype m_smallest;
    const std::size_t m_most;
    mutable std::mutex m_mutex;
    std::vector<QList<T>> m_rooms;
};

}  // namespace sw
