/*
 * Stores the ports and steps the rotation; tick returns the port for the counter's value before
 * advancing it.
 */
#include "lpb/core/PortCycle.h"

void PortCycle::setPorts(int mainPort, int port2, int port3, int port4)
{
    m_mainPort = mainPort;
    m_extraPorts[0] = port2;
    m_extraPorts[1] = port3;
    m_extraPorts[2] = port4;
}

int PortCycle::currentPort() const
{
    if (m_counter >= 2) {
        // Counter values 2 to 4 pick extra ports 0 to 2; at counter 3 with port3 at 0, the main
        // port is used.
        const int extra = m_extraPorts[m_counter - 2];
        if (extra > 0)
            return extra;
    }
    return m_mainPort;
}

int PortCycle::tick()
{
    const int port = currentPort();
    m_counter = m_counter >= 4 ? 0 : m_counter + 1;
    return port;
}
