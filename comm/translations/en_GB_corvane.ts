<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>No error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>Failed to read data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>Failed to write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>Failed to read and write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>Error occurred during connection.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>Configuration error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>Timeout error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>Protocol error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>Reply aborted error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="0"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>Context not found.</translation>
    </message>
</context>
<context>
    <name>FailureCause</name>
    <message>
        <source>illegal function</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>device failure</source>
        <translation>device failure</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <source>device busy</source>
        <translation>device busy</translation>
    </message>
    <message>
        <source>negative acknowledge</source>
        <translation>negative acknowledge</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
    </message>
    <message>
        <source>no answer within %1 ms</source>
        <translation>no answer within %1 ms</translation>
    </message>
    <message>
        <source>bad CRC in the reply</source>
        <translation>bad CRC in the reply</translation>
    </message>
    <message>
        <source>exception %1 (%2)</source>
        <translation>exception %1 (%2)</translation>
    </message>
    <message>
        <source>malformed reply</source>
        <translation>malformed reply</translation>
    </message>
    <message>
        <source>reply from another device</source>
        <translation>reply from another device</translation>
    </message>
    <message>
        <source>request outside the protocol's limits, not sent</source>
        <translation>request outside the protocol's limits, not sent</translation>
    </message>
    <message>
        <source>the connection settings are not usable</source>
        <translation>the connection settings are not usable</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>connection reset</source>
        <translation>connection reset</translation>
    </message>
    <message>
        <source>serial port busy</source>
        <translation>serial port busy</translation>
    </message>
    <message>
        <source>not permitted</source>
        <translation>not permitted</translation>
    </message>
    <message>
        <source>no such port</source>
        <translation>no such port</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>%1 Device %2, function %3, address %4: %5.</source>
        <translation>%1 Device %2, function %3, address %4: %5.</translation>
    </message>
    <message>
        <source>%1 %2: %3.</source>
        <translation>%1 %2: %3.</translation>
    </message>
    <message>
        <source>%1 Reason: %2.</source>
        <translation>%1 Reason: %2.</translation>
    </message>
    <message>
        <source>a response timeout of %1 ms is not accepted</source>
        <translation>a response timeout of %1 ms is not accepted</translation>
    </message>
</context>
</TS>
