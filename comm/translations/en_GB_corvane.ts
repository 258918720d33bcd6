<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="273"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>No error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="275"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>Failed to read data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="277"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>Failed to write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="279"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>Failed to read and write data.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="281"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>Error occurred during connection.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="283"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>Configuration error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="285"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>Timeout error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="287"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>Protocol error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="289"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>Reply aborted error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="295"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>Unknown error occurred.</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="293"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>Context not found.</translation>
    </message>
</context>
<context>
    <name>FailureCause</name>
    <message>
        <location filename="../failurecause.cpp" line="52"/>
        <source>illegal function</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="54"/>
        <source>illegal data address</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="56"/>
        <source>illegal data value</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="58"/>
        <source>device failure</source>
        <translation>device failure</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="60"/>
        <source>acknowledge</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="62"/>
        <source>device busy</source>
        <translation>device busy</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="64"/>
        <source>negative acknowledge</source>
        <translation>negative acknowledge</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="66"/>
        <source>memory parity error</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="68"/>
        <source>gateway path unavailable</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="70"/>
        <source>gateway target device failed to respond</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="72"/>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="82"/>
        <source>no answer within %1 ms</source>
        <translation>no answer within %1 ms</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="84"/>
        <source>bad CRC in the reply</source>
        <translation>bad CRC in the reply</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="86"/>
        <source>exception %1 (%2)</source>
        <translation>exception %1 (%2)</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="90"/>
        <source>malformed reply</source>
        <translation>malformed reply</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="92"/>
        <source>reply from another device</source>
        <translation>reply from another device</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="94"/>
        <source>request outside the protocol&apos;s limits, not sent</source>
        <translation>request outside the protocol&apos;s limits, not sent</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="96"/>
        <source>the connection settings are not usable</source>
        <translation>the connection settings are not usable</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="105"/>
        <source>connection refused</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="109"/>
        <source>connection reset</source>
        <translation>connection reset</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="112"/>
        <source>serial port busy</source>
        <translation>serial port busy</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="116"/>
        <source>not permitted</source>
        <translation>not permitted</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="120"/>
        <source>no such port</source>
        <translation>no such port</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="123"/>
        <source>connection lost</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="135"/>
        <source>%1 Device %2, function %3, address %4: %5.</source>
        <translation>%1 Device %2, function %3, address %4: %5.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="143"/>
        <source>%1 %2: %3.</source>
        <translation>%1 %2: %3.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="145"/>
        <source>%1 Reason: %2.</source>
        <translation>%1 Reason: %2.</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="98"/>
        <source>a response timeout of %1 ms is not accepted</source>
        <translation>a response timeout of %1 ms is not accepted</translation>
    </message>
</context>
</TS>
