#pragma once

// The two top-level windows that a broadcast reaches: the main window and,
// while it is open, the custom-graph window. Each binds itself (or nullptr
// when it goes); ForBoth calls the main window first, then the other, and
// skips a window that is not bound.

template <class Window>
class clsWindowPair
{
public:
    Window *Main() const { return m_main; }
    Window *Graph() const { return m_graph; }
    void setMain(Window *window) { m_main = window; }
    void setGraph(Window *window) { m_graph = window; }

    template <class F>
    void ForBoth(F call) const
    {
        if (m_main)
            call(m_main);
        if (m_graph)
            call(m_graph);
    }

private:
    Window *m_main = nullptr;
    Window *m_graph = nullptr;
};
