<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CommunicationInterface</name>
    <message>
        <location filename="../communicationinterface.cpp" line="314"/>
        <source>No error occurred.</source>
        <comment>NoError</comment>
        <translation>无错误发生。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="316"/>
        <source>Failed to read data.</source>
        <comment>ReadError</comment>
        <translation>读取数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="318"/>
        <source>Failed to write data.</source>
        <comment>WriteError</comment>
        <translation>写入数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="320"/>
        <source>Failed to read and write data.</source>
        <comment>ReadAndWriteError</comment>
        <translation>读写数据失败。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="322"/>
        <source>Error occurred during connection.</source>
        <comment>ConnectionError</comment>
        <translation>连接时发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="324"/>
        <source>Configuration error occurred.</source>
        <comment>ConfigurationError</comment>
        <translation>发生配置错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="326"/>
        <source>Timeout error occurred.</source>
        <comment>TimeoutError</comment>
        <translation>发生超时错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="328"/>
        <source>Protocol error occurred.</source>
        <comment>ProtocolError</comment>
        <translation>发生协议错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="330"/>
        <source>Reply aborted error occurred.</source>
        <comment>ReplyAbortedError</comment>
        <translation>回复发生错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="336"/>
        <source>Unknown error occurred.</source>
        <comment>UnknownError</comment>
        <translation>发生未知错误。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="343"/>
        <source>The adapter echoes what it sends; the echo is removed.</source>
        <translation>适配器会回显其发送的数据；回显已被去除。</translation>
    </message>
    <message>
        <location filename="../communicationinterface.cpp" line="334"/>
        <source>Context not found.</source>
        <comment>NoContextError</comment>
        <translation>未找到上下文。</translation>
    </message>
</context>
<context>
    <name>FailureCause</name>
    <message>
        <location filename="../failurecause.cpp" line="66"/>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="68"/>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="70"/>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="72"/>
        <source>device failure</source>
        <translation>设备故障</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="74"/>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="76"/>
        <source>device busy</source>
        <translation>设备忙</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="78"/>
        <source>negative acknowledge</source>
        <translation>否定确认</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="80"/>
        <source>memory parity error</source>
        <translation>存储奇偶校验错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="82"/>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="84"/>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备无响应</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="86"/>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="96"/>
        <source>no answer within %1 ms</source>
        <translation>%1 毫秒内无应答</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="98"/>
        <source>bad CRC in the reply</source>
        <translation>应答CRC校验错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="100"/>
        <source>exception %1 (%2)</source>
        <translation>异常 %1（%2）</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="104"/>
        <source>malformed reply</source>
        <translation>应答格式错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="106"/>
        <source>reply from another device</source>
        <translation>应答来自其他设备</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="108"/>
        <source>request outside the protocol&apos;s limits, not sent</source>
        <translation>请求超出协议限制，未发送</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="110"/>
        <source>the connection settings are not usable</source>
        <translation>连接设置不可用</translation>
    </message>
    <message numerus="yes">
        <location filename="../failurecause.cpp" line="114"/>
        <source>%n byte(s) arrived but no valid reply: noise on the line, a wrong baud rate or parity, or A and B swapped</source>
        <translation>
            <numerusform>收到 %n 个字节，但没有有效的回复：线路干扰、波特率或校验位错误，或 A、B 线接反</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../failurecause.cpp" line="117"/>
        <source>no answer within %1 ms; %n byte(s) that came later were discarded</source>
        <translation>
            <numerusform>%1 毫秒内无应答；之后到达的 %n 个字节已丢弃</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="121"/>
        <source>the adapter echoes what it sends (set Adapter echo to Auto or Remove)</source>
        <translation>适配器会回显其发送的数据（请将“适配器回显”设为“自动”或“去除”）</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="123"/>
        <source>the adapter&apos;s echo differs from what was sent: a collision or noise on the line</source>
        <translation>适配器的回显与发送的数据不同：总线冲突或线路干扰</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="126"/>
        <source>no echo from the adapter although Adapter echo is set to Remove</source>
        <translation>“适配器回显”设为“去除”，但适配器没有回显</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="128"/>
        <source>refused, not sent: %1</source>
        <translation>已拒绝，未发送：%1</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="135"/>
        <source>connection refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="139"/>
        <source>connection reset</source>
        <translation>连接被重置</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="142"/>
        <source>serial port busy</source>
        <translation>串口被占用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="146"/>
        <source>not permitted</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="151"/>
        <source>no such port</source>
        <translation>端口不存在</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="154"/>
        <source>host unreachable</source>
        <translation>主机不可达</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="157"/>
        <source>network unreachable</source>
        <translation>网络不可达</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="160"/>
        <source>address not available</source>
        <translation>地址不可用</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="163"/>
        <source>input/output error on the port</source>
        <translation>端口输入/输出错误</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="166"/>
        <source>connection lost</source>
        <translation>连接已断开</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="180"/>
        <source>%1 Device %2, function %3, address %4: %5.</source>
        <translation>%1 设备 %2，功能码 %3，地址 %4：%5。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="188"/>
        <source>%1 %2: %3.</source>
        <translation>%1 %2：%3。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="190"/>
        <source>%1 Reason: %2.</source>
        <translation>%1 原因：%2。</translation>
    </message>
    <message>
        <location filename="../failurecause.cpp" line="112"/>
        <source>a response timeout of %1 ms is not accepted</source>
        <translation>不接受 %1 毫秒的响应超时</translation>
    </message>
</context>
<context>
    <name>PcapCodec</name>
    <message>
        <location filename="../pcapcodec.cpp" line="75"/>
        <source>the file ends inside a packet header</source>
        <translation>文件在数据包头中间结束</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="80"/>
        <source>the file ends inside a packet</source>
        <translation>文件在数据包中间结束</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="135"/>
        <source>the file ends inside a block</source>
        <translation>文件在数据块中间结束</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="144"/>
        <source>a section header of unknown byte order</source>
        <translation>字节序未知的节头</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="151"/>
        <source>a block of impossible length</source>
        <translation>长度不可能的数据块</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="164"/>
        <source>a packet of an unknown interface or too long</source>
        <translation>数据包的接口未知或过长</translation>
    </message>
    <message>
        <location filename="../pcapcodec.cpp" line="238"/>
        <source>not a pcap or pcapng capture file</source>
        <translation>不是 pcap 或 pcapng 抓包文件</translation>
    </message>
</context>
<context>
    <name>RtuStreamFrame</name>
    <message>
        <location filename="../rtustreamframe.cpp" line="32"/>
        <source>bad CRC</source>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <location filename="../rtustreamframe.cpp" line="34"/>
        <source>no valid frame</source>
        <translation>无有效帧</translation>
    </message>
    <message>
        <location filename="../rtustreamframe.cpp" line="36"/>
        <source>incomplete frame</source>
        <translation>帧不完整</translation>
    </message>
</context>
</TS>
