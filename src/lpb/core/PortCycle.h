#pragma once

// The kicker's rotation over up to four server ports. A cycle has five ticks: the main port twice,
// then the second, third and fourth port; an extra port of 0 or below gives its tick to the main
// port. The counter starts at 0 with the program and keeps its place while the kicker is off.
class PortCycle
{
public:
    void setPorts(int mainPort, int port2, int port3, int port4);
    // The port that the counter's current value selects (choosing the target does not advance).
    int currentPort() const;
    // One poll: the current port, then the counter moves on (0, 1, 2, 3, 4, 0, ...).
    int tick();
    int counter() const { return m_counter; }

private:
    int m_mainPort = 0;
    int m_extraPorts[3] = {0, 0, 0};
    int m_counter = 0;
};
